/*
 * Simulates an adapter's firmware. receive takes one command frame, and handle checks its packet
 * count and length, then dispatches on the command byte to I2C transfers, settings or the SPI
 * commands. A frame it rejects is answered with Refused. A reply is left in reply_ with hasReply_
 * set, while setting commands such as the supply switches leave no reply. I2C transfers drive bus_
 * through start, write, read and stop, and SPI commands go through spi_. powerOn returns the
 * settings to their power-up values.
 */
#include "emulator/Firmware.h"

#include "link/Frames.h"
#include "link/StatusTexts.h"

#include <algorithm>

namespace {
// Reads a big-endian 16-bit count, so bytes 0x01 0x2C give 300. Callers check the length first so
// that at + 1 is inside the frame.
std::size_t count16(std::span<const std::uint8_t> frame, std::size_t at) {
    return static_cast<std::size_t>(frame[at]) << 8 | frame[at + 1];
}
} // namespace

// triggerIn_, revision_ and the reply-shape flags are not touched here, so they survive a power
// cycle.
void Firmware::powerOn() {
    bus_.abandon();
    hasReply_ = false;
    ignoreAck_ = false;
    sclHigh_ = sclLow_ = DefaultSclDivider;
    supply3V3_ = supply5V_ = false;
    triggerOut_ = false;
    spiClock_ = 1;
    spiMode_ = 0;
}

void Firmware::receive(std::span<const std::uint8_t> frame) {
    // Clearing hasReply_ first keeps a reply from an earlier frame from being taken as the answer
    // to a command that sets none.
    hasReply_ = false;
    if (!handle(frame))
        answer({Refused});
}

void Firmware::answer(std::initializer_list<std::uint8_t> bytes) {
    reply_.assign(bytes);
    hasReply_ = true;
}

void Firmware::answerValue(std::uint8_t value) {
    // valueAlone_ picks a one-byte reply; otherwise the value is followed by a 0.
    if (valueAlone_)
        answer({value});
    else
        answer({value, 0});
}

bool Firmware::handle(std::span<const std::uint8_t> frame) {
    // The size check keeps frame[1] readable, and frame[0] must equal the packet count for this
    // frame's size.
    if (frame.size() < 2 || frame[0] != packetCount(frame.size()))
        return false;
    const std::size_t length = frame.size();
    switch (frame[1]) {
    case Cmd::I2CWrite:
    case Cmd::I2CWriteNoStop: {
        // The write count is at bytes 2 and 3, the address at 4, and the data from 5 on, so a
        // count of 3 needs at least 8 bytes.
        if (length < 5 || length < 5 + count16(frame, 2))
            return false;
        i2cWrite(frame[4], frame.subspan(5, count16(frame, 2)), frame[1] == Cmd::I2CWrite);
        return true;
    }
    case Cmd::I2CRead:
    case Cmd::I2CReadNoStop:
        if (length < 5)
            return false;
        // The read count is at bytes 2 and 3 and the address at 4; the command byte alone decides
        // whether a stop follows.
        i2cRead(frame[4], count16(frame, 2), frame[1] == Cmd::I2CRead);
        return true;
    case Cmd::I2CWriteRead: {
        if (length < 8 || length < 8 + count16(frame, 2))
            return false;
        // The write count is at 2, the read count at 4, the write and read addresses at 6 and 7,
        // and the data from 8 on.
        i2cWriteRead(frame[6], frame[7], frame.subspan(8, count16(frame, 2)), count16(frame, 4));
        return true;
    }
    case Cmd::SetIgnoreAck:
        if (length < 3)
            return false;
        ignoreAck_ = frame[2] != 0;
        // The set command echoes the new flag as one byte, while GetIgnoreAck answers through
        // answerValue.
        answer({static_cast<std::uint8_t>(ignoreAck_)});
        return true;
    case Cmd::GetIgnoreAck:
        answerValue(static_cast<std::uint8_t>(ignoreAck_));
        return true;
    case Cmd::Supply3V3Off:
    case Cmd::Supply3V3On:
        supply3V3_ = frame[1] == Cmd::Supply3V3On;
        return true;
    case Cmd::Supply5VOff:
    case Cmd::Supply5VOn:
        supply5V_ = frame[1] == Cmd::Supply5VOn;
        return true;
    case Cmd::ReadTriggerInput:
        answer({static_cast<std::uint8_t>(triggerIn_)});
        return true;
    case Cmd::TriggerOutputLow:
    case Cmd::TriggerOutputHigh:
        triggerOut_ = frame[1] == Cmd::TriggerOutputHigh;
        return true;
    case Cmd::SetBitRate:
        if (length < 4)
            return false;
        // Both divider bytes are stored as sent and show up in AdapterStatus.
        sclHigh_ = frame[2];
        sclLow_ = frame[3];
        return true;
    case Cmd::FirmwareRevision:
        answerValue(revision_);
        return true;
    case Cmd::AdapterStatus:
        // A supply flag of 0 means the supply is on.
        answer({sclHigh_, sclLow_, static_cast<std::uint8_t>(!supply3V3_),
                static_cast<std::uint8_t>(!supply5V_), 0});
        // The normal status is five bytes; statusWithoutSpare_ drops the trailing 0 to give four.
        if (statusWithoutSpare_)
            reply_.pop_back();
        return true;
    default:
        // Any other command byte goes to handleSpi, which returns false for ones it does not know,
        // so they end as Refused.
        return handleSpi(frame);
    }
}

// An override replaces the computed byte. Otherwise clock code 4 is reported as 0x10 and the mode
// sits in bits 2 and 3: clock 2 with mode 3 gives 0x0E, and clock 4 with mode 1 gives 0x14.
std::uint8_t Firmware::spiConfiguration() const {
    if (spiOverride_)
        return *spiOverride_;
    const std::uint8_t clock = spiClock_ == 4 ? 0x10 : spiClock_;
    return static_cast<std::uint8_t>(clock | spiMode_ << 2);
}

bool Firmware::handleSpi(std::span<const std::uint8_t> frame) {
    const std::size_t length = frame.size();
    switch (frame[1]) {
    case Cmd::SpiWrite: {
        if (length < 4 || length < 4 + count16(frame, 2))
            return false;
        // The bytes read back are discarded, and the reply is the single Success byte.
        spi_.transaction(frame.subspan(4, count16(frame, 2)), count16(frame, 2));
        answer({Status::Success});
        return true;
    }
    case Cmd::SpiExchange: {
        if (length < 4)
            return false;
        const std::size_t count = count16(frame, 2);
        // Only the header length is checked: MOSI is whatever data the frame holds, up to count,
        // while the transaction is still asked for count bytes. The whole MISO becomes the reply.
        const std::span<const std::uint8_t> mosi = frame.subspan(4, std::min(length - 4, count));
        reply_ = spi_.transaction(mosi, count);
        hasReply_ = true;
        return true;
    }
    case Cmd::SpiWriteRead: {
        if (length < 6 || length < 6 + count16(frame, 2))
            return false;
        const std::size_t writeCount = count16(frame, 2);
        const std::size_t readCount = count16(frame, 4);
        const std::vector<std::uint8_t> miso =
            spi_.transaction(frame.subspan(6, writeCount), writeCount + readCount);
        reply_.assign(miso.begin() + static_cast<std::ptrdiff_t>(writeCount), miso.end());
        hasReply_ = true;
        return true;
    }
    case Cmd::SpiWriteAfterOpcode: {
        if (length < 5 || length < 5 + count16(frame, 2))
            return false;
        // The opcode in byte 4 goes as a transaction of its own, before the data from byte 5 on.
        spi_.transaction(frame.subspan(4, 1), 1);
        spi_.transaction(frame.subspan(5, count16(frame, 2)), count16(frame, 2));
        answer({Status::Success, Status::Success}); // two bytes, whatever was written
        return true;
    }
    // Neither SPI setting command answers, and neither refuses a value it does not take.
    case Cmd::SpiSetClock:
        if (length < 3)
            return false;
        // 6 MHz exists from revision 81 on; other codes leave the clock as it was.
        if (frame[2] <= 3 || (frame[2] == 4 && revision_ > 80))
            spiClock_ = frame[2];
        return true;
    case Cmd::SpiSetMode:
        if (length < 3)
            return false;
        // Only 0xD0, 0xD4, 0xD8 and 0xDC are taken, with the mode in bits 2 and 3, so 0xD8 sets
        // mode 2; any other byte leaves the mode as it was.
        if ((frame[2] & 0xF3) == 0xD0)
            spiMode_ = static_cast<std::uint8_t>((frame[2] >> 2) & 3);
        return true;
    case Cmd::SpiGetConfig:
        answer({spiConfiguration()});
        return true;
    default:
        return false;
    }
}

// Without ignoreAck the bus is stopped and the transfer ends with the failure status. With it, the
// status becomes SentWithNoAck and the transfer goes on.
bool Firmware::nack(std::uint8_t failure, std::uint8_t& status) {
    if (!ignoreAck_) {
        bus_.stop();
        status = failure;
        return false;
    }
    status = Status::SentWithNoAck;
    return true;
}

// A false start or write means no acknowledge. The phase never sends a stop itself except through
// nack, so the caller decides whether the bus is released.
bool Firmware::writePhase(std::uint8_t address, std::span<const std::uint8_t> bytes,
                          std::uint8_t& status) {
    if (!bus_.start(address) && !nack(Status::AddressNack, status))
        return false;
    for (const std::uint8_t byte : bytes)
        if (!bus_.write(byte) && !nack(Status::DataNack, status))
            return false;
    return true;
}

// The status arrives from any write phase, so a SentWithNoAck there leads this reply. A refused
// address replies with the status byte alone; otherwise the reply is the status followed by count
// bytes read.
void Firmware::readPhase(std::uint8_t address, std::size_t count, bool stop, std::uint8_t status) {
    if (!bus_.start(address) && !nack(Status::AddressNack, status)) {
        answer({status});
        return;
    }
    reply_.resize(count + 1);
    reply_[0] = status;
    for (std::size_t i = 1; i <= count; ++i)
        reply_[i] = bus_.read();
    if (stop)
        bus_.stop();
    hasReply_ = true;
}

void Firmware::i2cWrite(std::uint8_t address, std::span<const std::uint8_t> bytes, bool stop) {
    std::uint8_t status = Status::Success;
    // The stop is sent only after a completed phase, since a failed one was already stopped by
    // nack.
    if (writePhase(address, bytes, status) && stop)
        bus_.stop();
    answer({status});
}

void Firmware::i2cRead(std::uint8_t address, std::size_t count, bool stop) {
    readPhase(address, count, stop, Status::Success);
}

void Firmware::i2cWriteRead(std::uint8_t writeAddress, std::uint8_t readAddress,
                            std::span<const std::uint8_t> bytes, std::size_t count) {
    std::uint8_t status = Status::Success;
    if (!writePhase(writeAddress, bytes, status)) {
        answer({status});
        return;
    }
    // The write phase ended without a stop, so the read's start follows it directly, and the read
    // always ends with a stop.
    readPhase(readAddress, count, true, status);
}
