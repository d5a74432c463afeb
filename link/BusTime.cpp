/*
 * Tracks the I2C divider sum and the SPI clock code the adapter is believed to run at, and turns a
 * frame's byte counts into bus time. The clocks are learned from frames sent, frames whose fate is
 * uncertain, and answers received. Both start unknown (0 and -1), and each falls back to the
 * slowest clock until a note sets it.
 */
#include "link/BusTime.h"

#include "link/Frames.h"

namespace {
// Reads the big-endian 16-bit count at `at`; a frame too short to hold both bytes counts as 0.
std::uint64_t count16(std::span<const std::uint8_t> frame, std::size_t at) {
    return frame.size() > at + 1 ? std::uint64_t{frame[at]} << 8 | frame[at + 1] : 0;
}
} // namespace

void BusClocks::sent(std::span<const std::uint8_t> frame) {
    if (frame.size() < 3)
        return;
    // A divider sum of 0 would give no bit time, so it leaves the old value in place; clock codes
    // above 4 are ignored the same way.
    if (frame[1] == Cmd::SetBitRate && frame.size() >= 4 && frame[2] + frame[3] > 0)
        i2cDividers_ = frame[2] + frame[3];
    else if (frame[1] == Cmd::SpiSetClock && frame[2] <= 4)
        spiClockCode_ = frame[2];
}

void BusClocks::unsure(std::span<const std::uint8_t> frame) {
    if (frame.size() >= 2 && frame[1] == Cmd::SetBitRate)
        i2cDividers_ = 0;
    else if (frame.size() >= 2 && frame[1] == Cmd::SpiSetClock)
        spiClockCode_ = -1;
}

void BusClocks::answered(std::uint8_t command, std::span<const std::uint8_t> answer) {
    if (command == Cmd::AdapterStatus && answer.size() >= 2 && answer[0] + answer[1] > 0)
        i2cDividers_ = answer[0] + answer[1];
    // Bits 1-0 are the clock code; the 6 MHz flag (bit 4) is left out: 4 MHz is the slower.
    else if (command == Cmd::SpiGetConfig && !answer.empty())
        spiClockCode_ = answer[0] & 0x03;
}

std::uint64_t BusClocks::i2cBitNs() const {
    // Each divider unit counts as 125 ns, so the slowest sum of 510 gives 63750 ns a bit.
    return std::uint64_t{i2cDividers_ ? i2cDividers_ : SlowestI2cDividers} * 125;
}

std::uint64_t BusClocks::spiBitNs() const {
    switch (spiClockCode_) {
    case 0:
        return 250; // 4 MHz
    case 1:
        return 1000; // 1 MHz
    case 2:
        return 4000; // 250 kHz
    case 4:
        return 167; // 6 MHz
    default:
        return SlowestSpiBitNs; // 125 kHz, or not known
    }
}

std::uint64_t BusClocks::busTimeUs(std::span<const std::uint8_t> frame) const {
    if (frame.size() < 2)
        return 0;
    std::uint64_t i2cBits = 0;
    std::uint64_t spiBits = 0;
    switch (frame[1]) {
    case Cmd::I2CWrite:
    case Cmd::I2CWriteNoStop:
    case Cmd::I2CRead:
    case Cmd::I2CReadNoStop:
        // Counts the data bytes plus the address byte at 9 bits each, plus START and STOP. Writing
        // 2 bytes at the slowest clock is 29 bits, which is 1848750 ns, rounded up to 1849 us.
        i2cBits = (count16(frame, 2) + 1) * 9 + 2;
        break;
    case Cmd::I2CWriteRead:
        // Counts two address bytes, plus START, repeated START and STOP.
        i2cBits = (count16(frame, 2) + 1) * 9 + (count16(frame, 4) + 1) * 9 + 3;
        break;
    case Cmd::SpiWrite:
    case Cmd::SpiExchange:
        spiBits = count16(frame, 2) * 8;
        break;
    case Cmd::SpiWriteRead:
        spiBits = (count16(frame, 2) + count16(frame, 4)) * 8;
        break;
    case Cmd::SpiWriteAfterOpcode:
        // Adds the opcode byte and one byte time between the two transactions.
        spiBits = (count16(frame, 2) + 2) * 8;
        break;
    default:
        break;
    }
    const std::uint64_t ns = i2cBits * i2cBitNs() + spiBits * spiBitNs();
    return (ns + 999) / 1000;
}
