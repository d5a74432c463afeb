#include "emulator/chips/ledConstantCurrent.h"

// ---- SAA1064 --------------------------------------------------------------------------------

void Saa1064Chip::powerOn() {
    regs_ = {};
    status_ = PowerResetFlag;
    pointer_ = 0;
    expectInstruction_ = false;
}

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
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) & 0x07);
    return true;
}

std::uint8_t Saa1064Chip::read() {
    const std::uint8_t value = status_;
    status_ = 0;
    return value;
}

// ---- Constant-current drivers ---------------------------------------------------------------

namespace {
constexpr CcReset pca9955Resets[] = {
    {0x00, 0x89}, {0x01, 0x05}, {0x08, 0xFF}, {0x3A, 0x08},
    {0x3B, 0xEC}, {0x3C, 0xEC}, {0x3D, 0xEC}, {0x3E, 0xE0},
};
constexpr CcReset pca9956aResets[] = {
    {0x00, 0x89}, {0x01, 0x05}, {0x02, 0xAA}, {0x03, 0xAA}, {0x04, 0xAA},
    {0x05, 0xAA}, {0x06, 0xAA}, {0x07, 0xAA}, {0x08, 0xFF}, {0x3A, 0x08},
    {0x3B, 0xEE}, {0x3C, 0xEE}, {0x3D, 0xEE}, {0x3E, 0xE0},
};
constexpr CcReset pca9955aResets[] = {
    {0x00, 0x89}, {0x01, 0x01}, {0x02, 0xAA}, {0x03, 0xAA}, {0x04, 0xAA},
    {0x05, 0xAA}, {0x06, 0xFF}, {0x3B, 0x55}, {0x3C, 0xAA}, {0x3D, 0xFF},
    {0x3F, 0x08}, {0x40, 0xEC}, {0x41, 0xEC}, {0x42, 0xEC}, {0x43, 0xE0},
};

constexpr CcDriverType ccTable[] = {
    {.name = "PCA9955",
     .registers = 0x46,
     .mode2Writable = 0x28,
     .firstPwm = 0x0A,
     .firstIref = 0x22,
     .channels = 16,
     .pwmAll = 0x42,
     .irefAll = 0x43,
     .firstEflag = 0x44,
     .faultTest = true,
     .resets = pca9955Resets},
    {.name = "PCA9956A",
     .registers = 0x47,
     .mode2Writable = 0x28,
     .firstPwm = 0x0A,
     .firstIref = 0x22,
     .channels = 24,
     .pwmAll = 0x3F,
     .irefAll = 0x40,
     .firstEflag = 0x41,
     .resets = pca9956aResets},
    {.name = "PCA9955A",
     .registers = 0x4A,
     .mode2Writable = 0x2C,
     .firstPwm = 0x08,
     .firstIref = 0x18,
     .channels = 16,
     .pwmAll = 0x44,
     .irefAll = 0x45,
     .firstEflag = 0x46,
     .resets = pca9955aResets},
};
} // namespace

std::span<const CcDriverType> ccDriverTypes() {
    return ccTable;
}

const CcDriverType* findCcDriverType(std::string_view name) {
    for (const CcDriverType& type : ccTable)
        if (type.name == name)
            return &type;
    return nullptr;
}

CcDriverChip::CcDriverChip(const CcDriverType& type) : type_(type) {
    powerOn();
}

void CcDriverChip::powerOn() {
    regs_ = {};
    for (const CcReset& reset : type_.resets)
        regs_[reset.index] = reset.value;
    pointer_ = 0;
    increment_ = false;
    expectPointer_ = false;
    overTemperature_ = false;
}

bool CcDriverChip::isErrorFlag(std::uint8_t index) const {
    return index >= type_.firstEflag && index < type_.firstEflag + (type_.channels + 3) / 4;
}

bool CcDriverChip::errorReported() const {
    for (std::uint8_t index = type_.firstEflag; isErrorFlag(index); ++index)
        if (regs_[index])
            return true;
    return false;
}

void CcDriverChip::setLedError(int led, std::uint8_t code) {
    const auto index = static_cast<std::uint8_t>(type_.firstEflag + led / 4);
    const int shift = 2 * (led % 4);
    regs_[index] =
        static_cast<std::uint8_t>((regs_[index] & ~(3 << shift)) | ((code & 3) << shift));
}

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
        if (index >= type_.registers)
            return false;
        pointer_ = index;
        increment_ = (byte & 0x80) != 0;
        return true;
    }
    store(pointer_, byte);
    if (increment_)
        pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.registers);
    return true;
}

std::uint8_t CcDriverChip::read() {
    const std::uint8_t value = valueOf(pointer_);
    if (increment_)
        pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.registers);
    return value;
}
