/*
 * Models the SAA1064 and the constant-current drivers as register arrays addressed by a pointer
 * that the first byte of a write sets. CcDriverChip keeps raw bytes in regs_. valueOf() folds
 * MODE2's error and temperature bits in only when a register is read, and store() applies the
 * write rules for each register.
 */
#include "emulator/chips/ledConstantCurrent.h"

// ---- SAA1064 --------------------------------------------------------------------------------

void Saa1064Chip::powerOn() {
    regs_ = {};
    for (const RegisterDef& row : saa1064::Map)
        regs_[row.address] = static_cast<std::uint8_t>(row.reset);
    status_ = PowerResetFlag;
    pointer_ = 0;
    expectInstruction_ = false;
}

// The address is ignored; only a write waits for an instruction, so a read leaves the pointer as
// it was.
bool Saa1064Chip::start(std::uint8_t, bool read) {
    expectInstruction_ = !read;
    return true;
}

bool Saa1064Chip::write(std::uint8_t byte) {
    if (expectInstruction_) {
        expectInstruction_ = false;
        pointer_ = byte & 0x07;
        return true;
    }
    regs_[pointer_] = byte;
    // After instruction 03h, three data bytes fill registers 3, 4 and 5.
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) & 0x07);
    return true;
}

// The first read after power-on returns 80h, and every later read returns 0.
std::uint8_t Saa1064Chip::read() {
    const std::uint8_t value = status_;
    status_ = 0;
    return value;
}

// ---- Constant-current drivers ---------------------------------------------------------------

std::span<const CcDriverType> ccDriverTypes() {
    return constantCurrentChips;
}

const CcDriverType* findCcDriverType(std::string_view name) {
    return findConstantCurrentChip(name);
}

CcDriverChip::CcDriverChip(const CcDriverType& type) : type_(type) {
    powerOn();
}

void CcDriverChip::powerOn() {
    regs_ = {};
    for (const RegisterDef& row : type_.registers)
        regs_[row.address] = static_cast<std::uint8_t>(row.reset);
    pointer_ = 0;
    increment_ = false;
    expectPointer_ = false;
    overTemperature_ = false;
}

bool CcDriverChip::isErrorFlag(std::uint8_t index) const {
    return index >= type_.firstEflag && index < type_.firstEflag + type_.errorFlags;
}

// The loop stops at the first index past the flags, so a type with no flags reports nothing.
bool CcDriverChip::errorReported() const {
    for (std::uint8_t index = type_.firstEflag; isErrorFlag(index); ++index)
        if (regs_[index])
            return true;
    return false;
}

// If ledsPerErrorFlag were 4, bits would be 2 and mask 3; LED 5 then lands in register
// firstEflag+1 at shift 2, and code 2 writes 10b into bits 3-2.
void CcDriverChip::setLedError(int led, std::uint8_t code) {
    const int share = type_.ledsPerErrorFlag();
    const int bits = 8 / share;
    const int mask = (1 << bits) - 1;
    const auto index = static_cast<std::uint8_t>(type_.firstEflag + led / share);
    const int shift = bits * (led % share);
    const int flag = bits == 1 ? (code != 0 ? 1 : 0) : code & mask; // one bit: any error
    regs_[index] = static_cast<std::uint8_t>((regs_[index] & ~(mask << shift)) | (flag << shift));
}

// With 16 channels the ramp gives 0 on channel 0, 136 on channel 8 and 255 on channel 15.
bool CcDriverChip::startDemonstration(std::string_view) {
    for (int channel = 0; channel < type_.channels; ++channel) {
        regs_[static_cast<std::size_t>(type_.firstPwm + channel)] =
            static_cast<std::uint8_t>(255 * channel / (type_.channels - 1));
        regs_[static_cast<std::size_t>(type_.firstIref + channel)] = 0x80;
    }
    regs_[Mode2] |= 0x20;
    setLedError(type_.channels - 1, 2);
    return true;
}

bool CcDriverChip::start(std::uint8_t, bool read) {
    expectPointer_ = !read;
    return true;
}

// Stored bit 7 and CLRERR never read back; bit 6 is added from the flags only on types without
// faultTest.
std::uint8_t CcDriverChip::valueOf(std::uint8_t index) const {
    if (index == Mode2) {
        std::uint8_t value = regs_[Mode2] & 0x7F & ~ClearErrors;
        if (!type_.faultTest && errorReported())
            value |= ErrorBit;
        if (overTemperature_)
            value |= OverTemperatureBit;
        return value;
    }
    if (index == type_.pwmAll || index == type_.irefAll)
        return 0;
    return regs_[index];
}

// Writes to flag registers are dropped; CLRERR clears the flags before the writable MODE2 bits are
// merged, and the ALL registers fan out to the channels without storing the ALL byte itself.
void CcDriverChip::store(std::uint8_t index, std::uint8_t byte) {
    if (isErrorFlag(index))
        return;
    if (index == Mode1) {
        regs_[Mode1] = static_cast<std::uint8_t>(0x80 | (byte & 0x7F));
    } else if (index == Mode2) {
        if (byte & ClearErrors)
            for (std::uint8_t flag = type_.firstEflag; isErrorFlag(flag); ++flag)
                regs_[flag] = 0;
        const std::uint8_t mask = type_.mode2Writable;
        regs_[Mode2] = static_cast<std::uint8_t>((regs_[Mode2] & ~mask) | (byte & mask));
    } else if (index == type_.pwmAll || index == type_.irefAll) {
        const std::uint8_t first = index == type_.pwmAll ? type_.firstPwm : type_.firstIref;
        for (int channel = 0; channel < type_.channels; ++channel)
            regs_[static_cast<std::size_t>(first + channel)] = byte;
    } else {
        regs_[index] = byte;
    }
}

bool CcDriverChip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        const std::uint8_t index = byte & 0x7F;
        // A rejected pointer byte leaves the pointer and the increment flag as they were.
        if (index >= type_.registerCount())
            return false;
        pointer_ = index;
        increment_ = (byte & 0x80) != 0;
        return true;
    }
    store(pointer_, byte);
    if (increment_)
        pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.registerCount());
    return true;
}

std::uint8_t CcDriverChip::read() {
    const std::uint8_t value = valueOf(pointer_);
    if (increment_)
        pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.registerCount());
    return value;
}
