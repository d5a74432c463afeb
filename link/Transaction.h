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
// Returns that status, or `substitute` when the frame was not sent whole or no byte came.
TAdapterStatus writeTransaction(AdapterLink& link, std::span<const std::uint8_t> frame,
                                TAdapterStatus substitute = Status::HardwareNotDetected);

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

// An adapter command whose answer is bytes of its own, no status (0xF0, 0xF7, 0x43, 0x44, 0x83):
// sends `frame` and reads the answer into `answer`, whose size is the answer's length. Unless
// every answer byte came, `answer` is all zeros, so no byte of a short answer is ever taken for
// the adapter's word.
enum class AdapterAnswer {
    NotSent,  // the frame did not go out whole; nothing was read
    Short,    // the frame went out, fewer bytes than the answer's length came
    Complete, // every answer byte came
};
AdapterAnswer adapterQuery(AdapterLink& link, std::span<const std::uint8_t> frame,
                           std::span<std::uint8_t> answer);

// Sends `frame` and reads up to `replyLength` raw bytes (adapter commands whose reply is no
// status). Returns the bytes received; 0 when the frame was not sent whole.
std::uint32_t query(AdapterLink& link, std::span<const std::uint8_t> frame, std::size_t replyLength,
                    std::vector<std::uint8_t>& reply);
