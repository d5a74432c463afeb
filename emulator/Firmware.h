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
// - the reply of a frame is kept until the kit takes it into the IN endpoint (as the frame is
//   taken); a new frame drops one it left.
// - the adapter commands answer with bytes of their own, no status: 0x43 (ignore-acknowledge) with
//   one byte, the new flag; 0x44 (its flag) and 0xF0 (the revision) with two, byte 0 the value and
//   byte 1 zero (setValueAlone() makes them send byte 0 alone, as an adapter may); 0x83 (trigger
//   input) with one; 0xF7 (status) with five: SCL dividers high and low, 3.3 V and 5 V flags (0:
//   on), one spare 0 (setStatusWithoutSpare() makes it send the first four alone, as an adapter
//   may); the supply (0x70, 0x71, 0x74, 0x75), trigger output (0x86, 0x87) and bit rate (0x90)
//   commands with nothing.
// - I2C commands answer with the status byte, followed by the data of a read that succeeded.
//   Status 1: address not acknowledged; 2: data byte not acknowledged (both end the transaction
//   with a STOP); 11: a byte was not acknowledged while ignore-acknowledge is on, and the
//   transaction went on (reads then take what the bus gives, 0xFF where nobody drives it).
// - SPI commands answer with what came in on MISO, or with nothing:
//   0x60 (write) with one byte and 0x63 (opcode alone, then the bytes: two chip-select
//   transactions) with two, each 0 whatever was written; 0x61 with the `Count` MISO bytes, clocking
//   SpiBus::Filler for the bytes the frame does not carry; 0x62 with the bytes read after the
//   written ones; 0x64 (clock) and 0x65 (mode) with nothing; 0x66 with the configuration byte:
//   clock code in bits 1-0 (0 = 4 MHz, 1 = 1 MHz, 2 = 250 kHz, 3 = 125 kHz), mode in bits 3-2,
//   and 0x10 for 6 MHz (code 4 of 0x64, which only revisions above 80 take).

#include "emulator/I2cBus.h"
#include "emulator/SpiBus.h"

#include <cstdint>
#include <optional>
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
    SpiBus& spi() { return spi_; }
    const SpiBus& spi() const { return spi_; }
    // SPI clock code of 0x64 (power-on 1: 1 MHz) and mode 0 to 3 (power-on 0).
    std::uint8_t spiClock() const { return spiClock_; }
    std::uint8_t spiMode() const { return spiMode_; }
    // The answer to 0x66.
    std::uint8_t spiConfiguration() const;
    // Makes 0x66 answer `byte` whatever the clock and mode (a configuration byte this firmware
    // would not give, for tests); nothing goes back to the real one.
    void overrideSpiConfiguration(std::optional<std::uint8_t> byte) { spiOverride_ = byte; }

    std::uint8_t revision() const { return revision_; }
    // 0xF0 and 0x44 answered with their value byte alone instead of two bytes.
    void setValueAlone(bool alone) { valueAlone_ = alone; }
    // 0xF7 answered with the dividers and the supply flags alone, without the spare fifth byte.
    void setStatusWithoutSpare(bool without) { statusWithoutSpare_ = without; }
    bool ignoreAck() const { return ignoreAck_; }
    std::uint8_t sclHigh() const { return sclHigh_; }
    std::uint8_t sclLow() const { return sclLow_; }
    // Duration of one bit on the bus at the current dividers (8000 / (high + low) kHz).
    std::uint64_t bitTimeNs() const { return (sclHigh_ + sclLow_) * 125u; }
    // Duration of one bit on the SPI bus at the clock set (4, 1, 0.25, 0.125 or 6 MHz).
    std::uint64_t spiBitTimeNs() const {
        constexpr std::uint64_t byCode[] = {250, 1000, 4000, 8000, 167};
        return byCode[spiClock_ <= 4 ? spiClock_ : 1];
    }
    bool supply3V3On() const { return supply3V3_; }
    bool supply5VOn() const { return supply5V_; }
    bool triggerOutput() const { return triggerOut_; }
    void setTriggerInput(bool high) { triggerIn_ = high; }
    bool triggerInput() const { return triggerIn_; }

private:
    bool handle(std::span<const std::uint8_t> frame);
    void answer(std::initializer_list<std::uint8_t> bytes);
    void answerValue(std::uint8_t value); // 0xF0, 0x44
    void i2cWrite(std::uint8_t address, std::span<const std::uint8_t> bytes, bool stop);
    void i2cRead(std::uint8_t address, std::size_t count, bool stop);
    void i2cWriteRead(std::uint8_t writeAddress, std::uint8_t readAddress,
                      std::span<const std::uint8_t> bytes, std::size_t count);
    // The write part of a transaction; false when it ended with a failure status.
    bool writePhase(std::uint8_t address, std::span<const std::uint8_t> bytes,
                    std::uint8_t& status);
    void readPhase(std::uint8_t address, std::size_t count, bool stop, std::uint8_t status);
    bool nack(std::uint8_t failure, std::uint8_t& status);
    bool handleSpi(std::span<const std::uint8_t> frame);

    I2cBus bus_;
    SpiBus spi_;
    std::uint8_t spiClock_ = 1;
    std::uint8_t spiMode_ = 0;
    std::optional<std::uint8_t> spiOverride_;
    std::uint8_t revision_;
    std::vector<std::uint8_t> reply_;
    bool hasReply_ = false;
    bool valueAlone_ = false;
    bool statusWithoutSpare_ = false;
    bool ignoreAck_ = false;
    std::uint8_t sclHigh_ = DefaultSclDivider;
    std::uint8_t sclLow_ = DefaultSclDivider;
    bool supply3V3_ = false;
    bool supply5V_ = false;
    bool triggerOut_ = false;
    bool triggerIn_ = false;
};
