#pragma once
// Sending a frame and reading its reply, with the rules every window applies to the result.

#include "link/AdapterLink.h"
#include "link/Frames.h"
#include "link/StatusTexts.h"

#include <cstdint>
#include <span>
#include <vector>

// Sends `frame`; true when the link moved it whole.
bool sendFrame(AdapterLink& link, std::span<const std::uint8_t> frame);

// A write: sends `frame` and reads the adapter's answer, whose status byte is the whole answer.
// The read asks `asked` bytes, as the window reads it: 2 for most, 1 for a few block writes; the
// adapter's answer is the one status byte either way. Returns that status, or `substitute` when
// the frame was not sent whole or no byte came.
constexpr std::size_t WriteAnswerAsked = 2;
TAdapterStatus writeTransaction(AdapterLink& link, std::span<const std::uint8_t> frame,
                                TAdapterStatus substitute = Status::HardwareNotDetected,
                                std::size_t asked = WriteAnswerAsked);

struct ReadResult {
    TAdapterStatus status = Status::HardwareNotDetected;
    bool complete = false; // the status byte and every data byte came
    bool sent = false;     // the frame went out whole (whatever came back)

    // A read stands for its status where only the status counts: status 0 always comes with
    // every data byte, so a caller that applies data on status 0 alone needs nothing more.
    constexpr operator TAdapterStatus() const { return status; }
};

// A read of `dataBytes` data bytes: sends `frame` and reads [status, data...] into `reply`,
// which is sized to dataBytes + 1 by this function. The result's status is
// - `substitute` when the frame was not sent whole or no byte came;
// - `substitute` when status 0 came without all its data bytes (a stale byte is never data);
// - the adapter's status byte otherwise (a failed transaction is answered by it alone).
// `complete` says that every data byte came, whatever the status: the window's own rule says
// whether it uses the data of a reply whose status is not 0. reply[0] holds the result's status.
ReadResult readTransaction(AdapterLink& link, std::span<const std::uint8_t> frame,
                           std::size_t dataBytes, std::vector<std::uint8_t>& reply,
                           TAdapterStatus substitute = Status::HardwareNotDetected);

// A frame whose reply is bytes of their own, no status: the adapter commands (0xF0, 0xF7, 0x43,
// 0x44, 0x66, 0x83) and the SPI reads. Sends `frame` and reads a reply asking `asked` bytes, the
// length the window reads. The link takes no reply longer than asked, so a read never asks less
// than the adapter sends; the adapter may send less than asked, and the reply counts when its
// first `used` bytes came, the ones the caller uses. `reply` becomes `asked` bytes: those that did
// not come are 0, and all are 0 unless the reply counts, so no byte of a short reply is ever taken
// for the adapter's word.
enum class AdapterAnswer {
    NotSent,  // the frame did not go out whole; nothing was read
    Short,    // the frame went out, fewer bytes came than the caller uses
    Complete, // every byte the caller uses came
};
AdapterAnswer adapterQuery(AdapterLink& link, std::span<const std::uint8_t> frame,
                           std::size_t asked, std::size_t used, std::vector<std::uint8_t>& reply);

// The lengths the windows read of the replies that more than one window reads.
constexpr std::size_t RevisionAsked = 2;      // 0xF0: byte 0 the revision
constexpr std::size_t AdapterStatusAsked = 5; // 0xF7: dividers, 3.3 V and 5 V flags, one spare

// Sends `frame` and reads up to `replyLength` raw bytes (adapter commands whose reply is no
// status). Returns the bytes received; 0 when the frame was not sent whole.
std::uint32_t query(AdapterLink& link, std::span<const std::uint8_t> frame, std::size_t replyLength,
                    std::vector<std::uint8_t>& reply);
