#pragma once
// How long a frame keeps the adapter's bus busy. The adapter answers a frame when it has run it
// on the bus, so this is how long its reply may take after the frame went out. The clocks are
// what the link saw of them: the frames that set them and the answers that tell them; where a
// clock is not known, the slowest the adapter can run is assumed.

#include <cstdint>
#include <span>

class BusClocks {
public:
    // The slowest clocks: I2C dividers of 255 and 255 (15.7 kHz), SPI clock code 3 (125 kHz).
    static constexpr std::uint32_t SlowestI2cDividers = 510;
    static constexpr std::uint64_t SlowestSpiBitNs = 8000;

    // Notes the clock a frame sent to the adapter sets (0x90 the I2C dividers, 0x64 the SPI clock).
    void sent(std::span<const std::uint8_t> frame);
    // Notes a frame the adapter may or may not have taken: the clock it sets is no longer known.
    void unsure(std::span<const std::uint8_t> frame);
    // Notes the clock told by an answer taken for a frame of `command` (0xF7 the I2C dividers,
    // 0x66 the SPI clock).
    void answered(std::uint8_t command, std::span<const std::uint8_t> answer);

    std::uint64_t i2cBitNs() const;
    std::uint64_t spiBitNs() const;
    // The time `frame` keeps the bus busy, rounded up to whole microseconds: 9 bit times a byte
    // and one for each START, repeated START and STOP on I2C; 8 bit times a byte on SPI, with a
    // byte's time between two chip-select transactions. Adapter commands take none.
    std::uint64_t busTimeUs(std::span<const std::uint8_t> frame) const;

private:
    std::uint32_t i2cDividers_ = 0; // SCL high + low; 0 while not known
    int spiClockCode_ = -1;         // -1 while not known
};
