/*
 * Sa56004Chip keeps its registers in a 256-byte array indexed by read code. The array is seeded
 * from the map's readable rows and refreshed by convert(), which writes the temperature bytes from
 * the test-set eighths and rebuilds the status byte against the limit registers. Each START first
 * runs catchUp. write() then takes either a command code or a data byte, and read() returns the
 * slot of the last code.
 */
#include "emulator/chips/sensorSa56004.h"

#include <algorithm>

namespace {
// The family's registers by name: the SA56004's map holds them all. The chip keeps each register
// at its read code; an NE1617 never reaches those above its last code.
constexpr RemoteSensorChip family{.name = "SA56004", .registers = remotesensormap::Sa56004};
constexpr std::uint8_t Lthb = family.at("LTHB");
constexpr std::uint8_t Ltlb = family.at("LTLB");
constexpr std::uint8_t Rthb = family.at("RTHB");
constexpr std::uint8_t Rtlb = family.at("RTLB");
constexpr std::uint8_t Sr = family.at("SR");
constexpr std::uint8_t Con = family.at("CON");
constexpr std::uint8_t Cr = family.at("CR");
constexpr std::uint8_t Lhs = family.at("LHS");
constexpr std::uint8_t Lls = family.at("LLS");
constexpr std::uint8_t Rhshb = family.at("RHSHB");
constexpr std::uint8_t Rhslb = family.at("RHSLB");
constexpr std::uint8_t Rlshb = family.at("RLSHB");
constexpr std::uint8_t Rlslb = family.at("RLSLB");
constexpr std::uint8_t Rtohb = family.at("RTOHB");
constexpr std::uint8_t Rtolb = family.at("RTOLB");
constexpr std::uint8_t Rcs = family.at("RCS");
constexpr std::uint8_t Lcs = family.at("LCS");
constexpr std::uint8_t OneShot = family.at("ONESHOT");

constexpr std::uint8_t Standby = 0x40;

// A high and low byte pair as eighths of a degree (11 bits).
int eighths(std::uint8_t high, std::uint8_t low) {
    // The low byte keeps only bits 7-5, and the signed word is divided by 32; for example, 0x19
    // and 0x60 give 0x1960 = 6496, and 6496 / 32 = 203 eighths (25.375 degC).
    return static_cast<std::int16_t>(high << 8 | (low & 0xE0)) / 32;
}
} // namespace

Sa56004Chip::Sa56004Chip(const RemoteSensorChip& type, Clock& clock)
    : type_(type), clock_(clock), lastConversionUs_(clock.nowUs()) {
    // Only readable rows get an array slot, so write-only codes leave no value of their own.
    for (const RegisterDef& row : type.registers)
        if (row.readable())
            regs_[row.address] = static_cast<std::uint8_t>(row.reset);
    // Converting here puts the 25 degC defaults and a status against the reset limits in place
    // before the first read.
    convert();
}

std::uint64_t Sa56004Chip::periodUs() const {
    // Rate 0 is 0.0625 Hz (16 s); each step doubles it, up to 32 Hz at 9.
    const int rate = std::min<int>(regs_[Cr], 9);
    return 16000000ull >> rate;
}

bool Sa56004Chip::start(std::uint8_t, bool read) {
    catchUp();
    // A read START keeps code_, so a read repeats the register last named.
    expectCode_ = !read;
    return true;
}

bool Sa56004Chip::write(std::uint8_t byte) {
    if (expectCode_) {
        expectCode_ = false;
        if (byte > type_.lastCode())
            return false; // no such code
        code_ = byte;
        // A one-shot converts even in standby, since convert() never looks at the standby bit.
        if (code_ == OneShot) {
            ++oneShots_;
            convert();
        }
        return true;
    }
    // code_ does not advance, so several data bytes all land in one register; a code with no write
    // row takes its byte and drops it.
    const int index = writtenRegisterIndex(type_.registers, code_);
    if (index < 0)
        return true;
    const RegisterDef& row = type_.registers[static_cast<std::size_t>(index)];
    if (row.name == "AM") {
        alertMode_ = byte & 0x01;
    } else if (row.readable()) {
        regs_[row.address] = byte;
        // Writing the rate or standby takes effect at the next catchUp, while a new limit or
        // offset re-evaluates the status at once.
        if (row.address != Cr && row.address != Con)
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
    // In standby the value is stored, but the registers keep the old reading until a one-shot or a
    // register write converts.
    if (!(regs_[Con] & Standby))
        convert();
}

void Sa56004Chip::setRemoteEighths(int value) {
    catchUp();
    remote_ = std::clamp(value, -1024, 1023);
    if (!(regs_[Con] & Standby))
        convert();
}

void Sa56004Chip::setDiodeOpen(bool open) {
    open_ = open;
    // A diode change converts even in standby.
    convert();
}

void Sa56004Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    const std::uint64_t period = periodUs();
    if (now < lastConversionUs_ + period)
        return;
    // The start moves by whole periods so the conversion phase is kept; for example, with a period
    // of 1000000, last 0 and now 2500000, the start becomes 2000000 and one conversion runs.
    lastConversionUs_ += (now - lastConversionUs_) / period * period;
    if (!(regs_[Con] & Standby))
        convert();
}

void Sa56004Chip::convert() {
    const int offset = eighths(regs_[Rtohb], regs_[Rtolb]);
    const int remote = std::clamp(remote_ + offset, -1024, 1023);
    // Eighths times 32 fill bits 15-5, and a negative value wraps to two's complement; for
    // example, -1 becomes 0xFFE0, high byte 0xFF and low byte 0xE0.
    const auto word = [](int value) { return static_cast<std::uint16_t>(value * 32); };
    regs_[Lthb] = word(local_) >> 8;
    regs_[Ltlb] = word(local_) & 0xE0;
    regs_[Rthb] = word(remote) >> 8;
    regs_[Rtlb] = word(remote) & 0xE0;
    // The local and critical limits are signed whole degrees, scaled to eighths; the high limits
    // trip only when strictly exceeded, the critical ones at equality.
    const auto degrees = [](std::uint8_t value) { return static_cast<std::int8_t>(value) * 8; };
    std::uint8_t status = 0;
    if (local_ > degrees(regs_[Lhs]))
        status |= 0x40;
    if (local_ < degrees(regs_[Lls]))
        status |= 0x20;
    // While the diode is open, only bit 2 reports the remote side.
    if (!open_ && remote > eighths(regs_[Rhshb], regs_[Rhslb]))
        status |= 0x10;
    if (!open_ && remote < eighths(regs_[Rlshb], regs_[Rlslb]))
        status |= 0x08;
    if (open_)
        status |= 0x04;
    if (type_.has("RCS") && !open_ && remote >= degrees(regs_[Rcs]))
        status |= 0x02;
    if (type_.has("LCS") && local_ >= degrees(regs_[Lcs]))
        status |= 0x01;
    regs_[Sr] = status;
}
