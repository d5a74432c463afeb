#pragma once
// The buttons that may end with a success text although their chip is absent or a reply was lost
// or short, each with the reason in the window's own terms. A button whose transfers go on after a
// failure (the second register of a pair, the separate reads of Read All) shows that failure
// again as it ends, so no I2C window needs a row.
//
// An SPI memory gives no acknowledge: with its socket empty, MISO reads FF, as an erased memory
// does, and the adapter answers every write frame whether a memory took it or not. The memory
// windows' reads, writes and verify and the expert mode's Send All therefore end as they do with
// an erased memory in the socket. The flash programmer waits on the status register after its
// writes and erases, which an empty socket never clears, so it needs no row. A lost or short reply
// is a failure in every window.

#include <array>

namespace conformance {

enum class Failure { ChipAbsent, ReplyLost, ShortReply };

struct SuccessException {
    const char* program; // "Kelmora", "Pardune"
    const char* window;  // objectName of the window (its class where it has none)
    const char* control; // objectName of the button
    Failure failure;
    const char* reason;
};

inline constexpr const char* noAcknowledgeRead =
    "no acknowledge on SPI: an empty socket reads FF in every byte, as an erased memory does";
inline constexpr const char* noAcknowledgeWrite =
    "no acknowledge on SPI: the adapter answers the write frame when it has clocked it out, "
    "whether or not a memory took it";
inline constexpr const char* noAcknowledgeVerify =
    "no acknowledge on SPI: the FF bytes of an empty socket equal the grid of a memory read as "
    "erased";

inline constexpr std::array successExceptions{
    SuccessException{"Pardune", "frmSmallEE", "btnReadOne", Failure::ChipAbsent, noAcknowledgeRead},
    SuccessException{"Pardune", "frmSmallEE", "btnRead", Failure::ChipAbsent, noAcknowledgeRead},
    SuccessException{"Pardune", "frmSmallEE", "btnWriteOne", Failure::ChipAbsent,
                     noAcknowledgeWrite},
    SuccessException{"Pardune", "frmSmallEE", "btnWrite", Failure::ChipAbsent, noAcknowledgeWrite},
    SuccessException{"Pardune", "frmSmallEE", "btnVerify", Failure::ChipAbsent,
                     noAcknowledgeVerify},
    SuccessException{"Pardune", "frmEEPROM", "btnRead", Failure::ChipAbsent, noAcknowledgeRead},
    SuccessException{"Pardune", "frmEEPROM", "btnWriteOne", Failure::ChipAbsent,
                     noAcknowledgeWrite},
    SuccessException{"Pardune", "frmEEPROM", "btnWrite", Failure::ChipAbsent, noAcknowledgeWrite},
    SuccessException{"Pardune", "frmEEPROM", "btnVerify", Failure::ChipAbsent, noAcknowledgeVerify},
    SuccessException{"Pardune", "frm3saEEPROM", "btnReadOne", Failure::ChipAbsent,
                     noAcknowledgeRead},
    SuccessException{"Pardune", "frm3saEEPROM", "btnRead", Failure::ChipAbsent, noAcknowledgeRead},
    SuccessException{"Pardune", "frm3saEEPROM", "btnWriteOne", Failure::ChipAbsent,
                     noAcknowledgeWrite},
    SuccessException{"Pardune", "frm3saEEPROM", "btnWrite", Failure::ChipAbsent,
                     noAcknowledgeWrite},
    SuccessException{"Pardune", "frm3saEEPROM", "btnVerify", Failure::ChipAbsent,
                     noAcknowledgeVerify},
    SuccessException{"Pardune", "frmMessage", "btnSendAll", Failure::ChipAbsent,
                     "no acknowledge on SPI: Send All reports its messages sent when the adapter "
                     "has clocked them out"},
};

} // namespace conformance
