#pragma once
// The adapter's firmware: takes one frame per bulk OUT transfer, runs it on the I2C bus or on the
// adapter's own state, and leaves the reply for the next bulk IN transfer.
//
// Frames and replies:
// - byte 0 of a frame must be its packet count (its length in 64-byte packets, rounded up) and
//   the frame must hold every field its counts announce; extra bytes after them are ignored.
//   A frame that breaks this, or has an unknown command, is refused: nothing happens on the bus
//   and the reply is the single status byte 128 ("Unsupported Function"), so the host sees a
//   failed transaction instead of waiting for its time-out.
// - one reply is kept: a new frame drops an unread one.
// - I2C commands answer with the status byte, followed by the data of a read that succeeded.
//   Status 1: address not acknowledged; 2: data byte not acknowledged (both end the transaction
//   with a STOP); 11: a byte was not acknowledged while ignore-acknowledge is on, and the
//   transaction went on (reads then take what the bus gives, 0xFF where nobody drives it).

#include "emulator/I2cBus.h"

#include <cstdint>
#include <span>
#include <vector>

class Firmware {
public:
    static constexpr std::uint8_t DefaultSclDivider = 40;
    static constexpr std::uint8_t Refused = 128;

    explicit Firmware(std::uint8_t revision) : revision_(revision) {}

    // Power-on state: dividers 40/40, supplies off, ignore-acknowledge off, trigger output low,
    // no reply, bus idle. The chips keep their state.
    void powerOn();
    // One frame that arrived whole.
    void receive(std::span<const std::uint8_t> frame);

    bool hasReply() const { return hasReply_; }
    const std::vector<std::uint8_t>& reply() const { return reply_; }
    void dropReply() { hasReply_ = false; }

    I2cBus& i2c() { return bus_; }
    const I2cBus& i2c() const { return bus_; }

    std::uint8_t revision() const { return revision_; }
    bool ignoreAck() const { return ignoreAck_; }
    std::uint8_t sclHigh() const { return sclHigh_; }
    std::uint8_t sclLow() const { return sclLow_; }
    // Duration of one bit on the bus at the current dividers (8000 / (high + low) kHz).
    std::uint64_t bitTimeNs() const { return (sclHigh_ + sclLow_) * 125u; }
    bool supply3V3On() const { return supply3V3_; }
    bool supply5VOn() const { return supply5V_; }
    bool triggerOutput() const { return triggerOut_; }
    void setTriggerInput(bool high) { triggerIn_ = high; }
    bool triggerInput() const { return triggerIn_; }

private:
    bool handle(std::span<const std::uint8_t> frame);
    void answer(std::initializer_list<std::uint8_t> bytes);
    void i2cWrite(std::uint8_t address, std::span<const std::uint8_t> bytes, bool stop);
    void i2cRead(std::uint8_t address, std::size_t count, bool stop);
    void i2cWriteRead(std::uint8_t writeAddress, std::uint8_t readAddress,
                      std::span<const std::uint8_t> bytes, std::size_t count);
    // The write part of a transaction; false when it ended with a failure status.
    bool writePhase(std::uint8_t address, std::span<const std::uint8_t> bytes,
                    std::uint8_t& status);
    void readPhase(std::uint8_t address, std::size_t count, bool stop, std::uint8_t status);
    bool nack(std::uint8_t failure, std::uint8_t& status);

    I2cBus bus_;
    std::uint8_t revision_;
    std::vector<std::uint8_t> reply_;
    bool hasReply_ = false;
    bool ignoreAck_ = false;
    std::uint8_t sclHigh_ = DefaultSclDivider;
    std::uint8_t sclLow_ = DefaultSclDivider;
    bool supply3V3_ = false;
    bool supply5V_ = false;
    bool triggerOut_ = false;
    bool triggerIn_ = false;
};
