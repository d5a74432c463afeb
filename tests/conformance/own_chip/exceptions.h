#pragma once
// The buttons whose own behaviour, on the window's own chip of the default bench, is a frame to
// another address or a failure status: the window, the control and why, in the window's terms.

#include <string_view>

namespace own_chip {

enum class Allowed {
    OtherAddress,  // its frames go to a bus-wide address (general call, reset call, device ID)
    FailureStatus, // it ends with a failure status
};

struct Exception {
    std::string_view window;  // the window class
    std::string_view control; // the button's objectName
    Allowed allowed;
    std::string_view reason;
    std::string_view item = {}; // only for this menu item's chip; empty: every item of the window
};

using enum Allowed;

inline constexpr Exception exceptions[] = {
    // The register-less expanders' device ID and software reset are bus-wide commands.
    {"TfrmPCA9670", "btnReadDeviceID", OtherAddress, "reads the device ID address F8/F9"},
    {"TfrmPCA9670", "btnReset", OtherAddress, "software reset is a general call"},
    {"TfrmPCA9671", "btnReadDeviceID", OtherAddress, "reads the device ID address F8/F9"},
    {"TfrmPCA9671", "btnReset", OtherAddress, "software reset is a general call"},
    {"TfrmPCAL6524", "btnReadDeviceID", OtherAddress, "reads the device ID address F8/F9"},
    {"TfrmPCAL6524", "btnReset", OtherAddress, "software reset is a general call"},
    {"TfrmPCA9574", "btnSoftwareReset", OtherAddress,
     "software reset goes to the reset address 06"},
    // The LED drivers' software reset.
    {"TfrmPCA9633", "AdvGlowButton1", OtherAddress, "software reset goes to the reset address 06"},
    {"TfrmPCA9634", "AdvGlowButton1", OtherAddress, "software reset goes to the reset address 06"},
    {"TfrmPCA9635", "AdvGlowButton2", OtherAddress, "software reset goes to the reset address 06"},
    {"TfrmPCA9626", "btnReset", OtherAddress, "software reset goes to the reset address 06"},
    {"TfrmPCA9685", "AdvGlowButton2", OtherAddress, "software reset is a general call"},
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
    {"TfrmSmallRAM", "btnRead", OtherAddress, "from A8 the fifth block goes to B0",
     "mnuRAM_16K_bit"},
    {"TfrmSmallRAM", "btnWrite", OtherAddress, "from A8 the fifth block goes to B0",
     "mnuRAM_16K_bit"},
    {"TfrmSmallRAM", "btnVerify", OtherAddress, "from A8 the fifth block goes to B0",
     "mnuRAM_16K_bit"},
    // The flash programmer compares the memory with its open file.
    {"TfrmLargeFlash", "btnVerify", FailureStatus, "Verify with no file open"},
};

} // namespace own_chip
