#pragma once
// The byte fields whose own behaviour, with Auto Write on, writes a single digit left in the field
// otherwise than the same byte typed whole: the window, the fields, how often the frame of the
// whole byte goes out for the single digit, and why, in the window's terms.

#include <cstdint>
#include <string_view>

namespace typed_fields {

struct Exception {
    std::string_view window; // the window class, as the catalog names it
    std::string_view fields; // the fields' objectNames, separated by blanks
    int oneDigitWrites;      // the frames of the whole byte a single digit left sends
    std::string_view reason;
};

// Fields with no completion on leaving: they write on a change of two digits only.
constexpr std::string_view KeepsDigit =
    "leaving the field keeps a single digit as it was typed; only two digits write";

inline constexpr Exception exceptions[] = {
    {"TfrmPCF8563", "edtTimer", 2,
     "the timer value is written on every change of its text: a single digit goes to the chip as "
     "typed, and again when leaving rewrites it as two digits"},
    {"TfrmPCAL9555A", "edtRegister44 edtRegister45 edtRegister48 edtRegister49", 0, KeepsDigit},
    {"TfrmPCAL6524",
     "edtRegister48 edtRegister49 edtRegister4A edtRegister50 edtRegister51 "
     "edtRegister52 edtRegister70 edtRegister71 edtRegister72 edtRegister74 "
     "edtRegister75",
     0, KeepsDigit},
    // The LED drivers' sub-address fields.
    {"TfrmPCA9633", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9634", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9635", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9685", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9626", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9955", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9955A", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
    {"TfrmPCA9956A", "edtSUBADR1 edtSUBADR2 edtSUBADR3 edtAllCall", 0, KeepsDigit},
};

// The byte fields that write nothing when a byte is typed whole into them with every Auto Write
// control of their window on: the window, the fields, and why, in the window's terms.
struct Silent {
    std::string_view window; // the window class, as the catalog names it
    std::string_view fields; // the fields' objectNames, separated by blanks
    std::string_view reason;
};

constexpr std::string_view ByButton = "written by its Write button only; typing writes nothing";
constexpr std::string_view ChipAddress =
    "the chip's address: typing chooses the chip the window talks to and writes nothing";

inline constexpr Silent silentFields[] = {
    {"TfrmPCAL6524", "edtRegister76",
     "the debounce count: typing writes nothing; its own Write "
     "button writes it"},
    {"TfrmPCA8550", "edtEE0 edtEE1 edtEE2 edtEE3 edt9560EE0 edt9560EE1", ByButton},
    {"TfrmLongI2C", "edtAddress", ChipAddress},
    {"TfrmPCA9633", "edtAddress", ChipAddress},
    {"TfrmPCA9634", "edtAddress", ChipAddress},
    {"TfrmPCA9635", "edtAddress", ChipAddress},
    {"TfrmPCA9685", "edtAddress", ChipAddress},
    {"TfrmPCA9626", "edtAddress", ChipAddress},
    {"TfrmPCA9955", "edtAddress", ChipAddress},
};

// The byte fields of registers that hold only some bits: the byte typed goes out masked.
struct Masked {
    std::string_view window; // the window class, as the catalog names it
    std::string_view fields; // the fields' objectNames, separated by blanks
    std::uint8_t mask;
    std::string_view reason;
};

inline constexpr Masked maskedFields[] = {
    {"TfrmPCA9574", "edtReg2", 0x03, "register 2 holds two bits"},
    {"TfrmPCA9575", "edtReg2_0 edtReg2_1", 0x03, "each byte of pair 2 holds two bits"},
    {"TfrmPCA9502", "edtReg70", 0x09, "I/O Control holds SReset (bit 3) and IOLatch (bit 0)"},
};

// The windows whose chips take another count of register address bytes than one after their
// address in a write: the data of a write starts after them. Every other window's chip takes one.
struct RegisterBytes {
    std::string_view window; // the window class, as the catalog names it
    int count;               // the register address bytes between the chip's address and the data
    std::string_view reason;
};

inline constexpr RegisterBytes registerBytes[] = {
    {"TfrmPCA9670", 0,
     "the quasi-bidirectional port has no registers: the port byte follows the address"},
    {"TfrmPCA9671", 0,
     "the quasi-bidirectional ports have no registers: port 0 and port 1 follow the address"},
};

} // namespace typed_fields
