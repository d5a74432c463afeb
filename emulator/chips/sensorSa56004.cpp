#include "emulator/chips/sensorSa56004.h"

#include <algorithm>
#include <optional>

namespace {
// Write codes that differ from their register's read code.
std::optional<std::uint8_t> readCodeOf(std::uint8_t writeCode) {
    switch (writeCode) {
    case 0x09:
        return 0x03;
    case 0x0A:
        return 0x04;
    case 0x0B:
        return 0x05;
    case 0x0C:
        return 0x06;
    case 0x0D:
        return 0x07;
    case 0x0E:
        return 0x08;
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x19:
    case 0x20:
    case 0x21:
        return writeCode;
    default:
        return std::nullopt;
    }
}

constexpr std::uint8_t Standby = 0x40;

// A high and low byte pair as eighths of a degree (11 bits).
int eighths(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::int16_t>(high << 8 | (low & 0xE0)) / 32;
}
} // namespace

Sa56004Chip::Sa56004Chip(Clock& clock, bool ne1617)
    : clock_(clock), ne1617_(ne1617), lastConversionUs_(clock.nowUs()) {
    regs_[0x04] = ne1617 ? 0x02 : 0x08;
    regs_[0x05] = ne1617 ? 0x7F : 0x46;
    regs_[0x06] = ne1617 ? 0xC9 : 0x00;
    regs_[0x07] = ne1617 ? 0x7F : 0x46;
    regs_[0x08] = ne1617 ? 0xC9 : 0x00;
    regs_[0x19] = 0x55;
    regs_[0x20] = 0x55;
    regs_[0x21] = 0x0A;
    regs_[0xFE] = ne1617 ? 0x00 : 0xA1;
    convert();
}

std::uint64_t Sa56004Chip::periodUs() const {
    // Rate 0 is 0.0625 Hz (16 s); each step doubles it, up to 32 Hz at 9.
    const int rate = std::min<int>(regs_[0x04], 9);
    return 16000000ull >> rate;
}

bool Sa56004Chip::start(std::uint8_t, bool read) {
    catchUp();
    expectCode_ = !read;
    return true;
}

bool Sa56004Chip::write(std::uint8_t byte) {
    if (expectCode_) {
        expectCode_ = false;
        if (ne1617_ && byte >= 0x10)
            return false; // no such code
        code_ = byte;
        if (code_ == 0x0F) {
            ++oneShots_;
            convert();
        }
        return true;
    }
    if (code_ == 0xBF) {
        alertMode_ = byte & 0x01;
    } else if (const auto target = readCodeOf(code_)) {
        regs_[*target] = byte;
        if (*target != 0x04 && *target != 0x03)
            convert();
    }
    return true;
}

std::uint8_t Sa56004Chip::read() {
    return regs_[code_];
}

void Sa56004Chip::setLocalEighths(int value) {
    catchUp();
    local_ = std::clamp(value, -1024, 1023);
    if (!(regs_[0x03] & Standby))
        convert();
}

void Sa56004Chip::setRemoteEighths(int value) {
    catchUp();
    remote_ = std::clamp(value, -1024, 1023);
    if (!(regs_[0x03] & Standby))
        convert();
}

void Sa56004Chip::setDiodeOpen(bool open) {
    open_ = open;
    convert();
}

void Sa56004Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    const std::uint64_t period = periodUs();
    if (now < lastConversionUs_ + period)
        return;
    lastConversionUs_ += (now - lastConversionUs_) / period * period;
    if (!(regs_[0x03] & Standby))
        convert();
}

void Sa56004Chip::convert() {
    const int offset = eighths(regs_[0x11], regs_[0x12]);
    const int remote = std::clamp(remote_ + offset, -1024, 1023);
    const auto word = [](int value) { return static_cast<std::uint16_t>(value * 32); };
    regs_[0x00] = word(local_) >> 8;
    regs_[0x22] = word(local_) & 0xE0;
    regs_[0x01] = word(remote) >> 8;
    regs_[0x10] = word(remote) & 0xE0;
    const auto degrees = [](std::uint8_t value) { return static_cast<std::int8_t>(value) * 8; };
    std::uint8_t status = 0;
    if (local_ > degrees(regs_[0x05]))
        status |= 0x40;
    if (local_ < degrees(regs_[0x06]))
        status |= 0x20;
    if (!open_ && remote > eighths(regs_[0x07], regs_[0x13]))
        status |= 0x10;
    if (!open_ && remote < eighths(regs_[0x08], regs_[0x14]))
        status |= 0x08;
    if (open_)
        status |= 0x04;
    if (!ne1617_ && !open_ && remote >= degrees(regs_[0x19]))
        status |= 0x02;
    if (!ne1617_ && local_ >= degrees(regs_[0x20]))
        status |= 0x01;
    regs_[0x02] = status;
}
