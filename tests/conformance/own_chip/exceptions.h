#pragma once
// The buttons whose own behaviour, on the window's own chip of the default bench, is a frame to
// another address or a failure status, and the groups of a window for several chips that find no
// chip of their kind on an entry's bench adapter: the window, the control and why, in the
// window's terms.

#include <string_view>

namespace own_chip {

enum class Allowed {
    OtherAddress,  // its frames go to the address the row names (general call, reset, device ID)
    FailureStatus, // it ends with a failure status
    // The group of the address control `control` reaches, at the address it opens with, another
    // chip than one of its kind (or none): its frames go there and its buttons may fail.
    OtherChip,
};

struct Exception {
    std::string_view window;  // the window class
    std::string_view control; // the button's objectName
    Allowed allowed;
    std::string_view reason;
    std::string_view item = {}; // only for this menu item's chip; empty: every item of the window
    int writeAddress = -1;      // OtherAddress: the 8-bit write address its frames go to
};

using enum Allowed;

// A button whose frames go to `writeAddress` (8 bits, the write address), not to its window's chip.
constexpr Exception sendsTo(std::string_view window, std::string_view control, int writeAddress,
                            std::string_view reason, std::string_view item = {}) {
    return {window, control, OtherAddress, reason, item, writeAddress};
}

inline constexpr Exception exceptions[] = {
    // The register-less expanders' device ID and software reset are bus-wide commands.
    sendsTo("TfrmPCA9670", "btnReadDeviceID", 0xF8, "reads the device ID address F8/F9"),
    sendsTo("TfrmPCA9670", "btnReset", 0x00, "software reset is a general call"),
    sendsTo("TfrmPCA9671", "btnReadDeviceID", 0xF8, "reads the device ID address F8/F9"),
    sendsTo("TfrmPCA9671", "btnReset", 0x00, "software reset is a general call"),
    sendsTo("TfrmPCAL6524", "btnReadDeviceID", 0xF8, "reads the device ID address F8/F9"),
    sendsTo("TfrmPCAL6524", "btnReset", 0x00, "software reset is a general call"),
    sendsTo("TfrmPCA9574", "btnSoftwareReset", 0x06, "software reset goes to the reset address 06"),
    // The LED drivers' software reset.
    sendsTo("TfrmPCA9633", "AdvGlowButton1", 0x06, "software reset goes to the reset address 06"),
    sendsTo("TfrmPCA9634", "AdvGlowButton1", 0x06, "software reset goes to the reset address 06"),
    sendsTo("TfrmPCA9635", "AdvGlowButton2", 0x06, "software reset goes to the reset address 06"),
    sendsTo("TfrmPCA9626", "btnReset", 0x06, "software reset goes to the reset address 06"),
    sendsTo("TfrmPCA9685", "AdvGlowButton2", 0x00, "software reset is a general call"),
    // The 40-bit window shows the PCA9698's device registers for all three chips.
    {"TfrmPCA9698", "btnReadOUTCONF", FailureStatus, "the PCA9505 has no OUTCONF", "mnuPCA9505"},
    {"TfrmPCA9698", "btnWriteOUTCONF", FailureStatus, "the PCA9505 has no OUTCONF", "mnuPCA9505"},
    {"TfrmPCA9698", "btnReadALLBNK", FailureStatus, "the PCA9505 has no ALLBNK", "mnuPCA9505"},
    {"TfrmPCA9698", "btnWriteALLBNK", FailureStatus, "the PCA9505 has no ALLBNK", "mnuPCA9505"},
    {"TfrmPCA9698", "btnReadMODE", FailureStatus, "the PCA9505 has no MODE", "mnuPCA9505"},
    {"TfrmPCA9698", "btnWriteMode", FailureStatus, "the PCA9505 has no MODE", "mnuPCA9505"},
    {"TfrmPCA9698", "btnReadAll", FailureStatus, "Read All ends at OUTCONF", "mnuPCA9505"},
    {"TfrmPCA9698", "btnWriteAll", FailureStatus, "Write All ends at OUTCONF", "mnuPCA9505"},
    {"TfrmPCA9698", "btnReadOUTCONF", FailureStatus, "the PCA9506 has no OUTCONF", "mnuPCA9506"},
    {"TfrmPCA9698", "btnWriteOUTCONF", FailureStatus, "the PCA9506 has no OUTCONF", "mnuPCA9506"},
    {"TfrmPCA9698", "btnReadALLBNK", FailureStatus, "the PCA9506 has no ALLBNK", "mnuPCA9506"},
    {"TfrmPCA9698", "btnWriteALLBNK", FailureStatus, "the PCA9506 has no ALLBNK", "mnuPCA9506"},
    {"TfrmPCA9698", "btnReadMODE", FailureStatus, "the PCA9506 has no MODE", "mnuPCA9506"},
    {"TfrmPCA9698", "btnWriteMode", FailureStatus, "the PCA9506 has no MODE", "mnuPCA9506"},
    {"TfrmPCA9698", "btnReadAll", FailureStatus, "Read All ends at OUTCONF", "mnuPCA9506"},
    {"TfrmPCA9698", "btnWriteAll", FailureStatus, "Write All ends at OUTCONF", "mnuPCA9506"},
    // The 2 KB RAM window opens at A8, its design's address: from there the chip's last four
    // blocks lie past AE.
    {"TfrmSmallRAM", "btnRead", FailureStatus, "from A8 the last blocks lie past AE",
     "mnuRAM_16K_bit"},
    {"TfrmSmallRAM", "btnWrite", FailureStatus, "from A8 the last blocks lie past AE",
     "mnuRAM_16K_bit"},
    {"TfrmSmallRAM", "btnVerify", FailureStatus, "from A8 the last blocks lie past AE",
     "mnuRAM_16K_bit"},
    sendsTo("TfrmSmallRAM", "btnRead", 0xB0, "from A8 the fifth block goes to B0",
            "mnuRAM_16K_bit"),
    sendsTo("TfrmSmallRAM", "btnWrite", 0xB0, "from A8 the fifth block goes to B0",
            "mnuRAM_16K_bit"),
    sendsTo("TfrmSmallRAM", "btnVerify", 0xB0, "from A8 the fifth block goes to B0",
            "mnuRAM_16K_bit"),
    // The windows for a family of chips: every group opens at the address the others open with
    // (the PCA8550 at its fixed 9C), so one bench adapter holds one chip of the family there and
    // each chip has a bench adapter of its own; another group's buttons reach that chip, or none.
    {"TfrmPCA8550", "edtPCA8550Address", OtherChip, "the PCA8550 sits on the PCA9559's adapter"},
    {"TfrmPCA8550", "cmbPCA9559Address", OtherChip, "the groups share the address 98"},
    {"TfrmPCA8550", "cmbPCA9560Address", OtherChip, "the groups share the address 98"},
    {"TfrmPCA8550", "cmbPCA9561Address", OtherChip, "the groups share the address 98"},
    {"TfrmPCA954x", "txtAddress", OtherChip, "the multiplexers share the address E0"},
    {"TfrmPCA954x", "cmbPCA9542Address", OtherChip, "the multiplexers share the address E0"},
    {"TfrmPCA954x", "cmbPCA9544Address", OtherChip, "the multiplexers share the address E0"},
    {"TfrmPCA954x", "cmbPCA9547ddress", OtherChip, "the multiplexers share the address E0"},
    {"TfrmPCA9543", "cmbPCA9543Address", OtherChip,
     "the PCA9543 sits at E2 on an adapter of its own"},
    {"TfrmPCA9543", "cmbPCA9545Address", OtherChip, "the switches share the address E0"},
    {"TfrmPCA9543", "cmbPCA9546Address", OtherChip, "the switches share the address E0"},
    {"TfrmPCA9543", "cmbPCA9548Address", OtherChip, "the switches share the address E0"},
    // The flash programmer compares the memory with its open file.
    {"TfrmLargeFlash", "btnVerify", FailureStatus, "Verify with no file open"},
};

} // namespace own_chip
