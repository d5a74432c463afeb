#include "emulator/chips/nonVolatileRegisters.h"

namespace {
constexpr NonVolatileType nonVolatileTypes[] = {
    {.name = "PCA8550", .bytes = 1, .dataMask = 0x1F, .plain = true},
    {.name = "PCA9559", .bytes = 1, .dataMask = 0x3F, .plain = true, .writeProtect = true},
    {.name = "PCA9560",
     .bytes = 2,
     .dataMask = 0x3F,
     .writeProtect = true,
     .firstMode = 0xF8,
     .muxMask = 0x1F},
    {.name = "PCA9561",
     .bytes = 4,
     .dataMask = 0x3F,
     .writeProtect = true,
     .firstMode = 0xF0,
     .muxMask = 0x3F},
};
} // namespace

NonVolatileChip::NonVolatileChip(const NonVolatileType& type) : type_(type) {
    mode_ = type.firstMode;
    mux_ = type.muxMask;
}

bool NonVolatileChip::start(std::uint8_t, bool read) {
    expectPointer_ = !read && !type_.plain;
    return true;
}

bool NonVolatileChip::write(std::uint8_t byte) {
    if (type_.plain) {
        if (wp_)
            return false;
        eeprom_[0] = byte & type_.dataMask;
        return true;
    }
    if (expectPointer_) {
        expectPointer_ = false;
        if (byte < type_.bytes || byte == MuxRegister) {
            pointer_ = byte;
            if (byte == MuxRegister && type_.firstMode <= MuxRegister)
                mode_ = byte;
            return true;
        }
        if (byte >= type_.firstMode) {
            mode_ = byte;
            return true;
        }
        return false;
    }
    if (pointer_ >= type_.bytes || wp_)
        return false;
    eeprom_[pointer_] = byte & type_.dataMask;
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.bytes);
    return true;
}

std::uint8_t NonVolatileChip::read() {
    if (type_.plain)
        return eeprom_[0];
    if (pointer_ == MuxRegister)
        return mux_;
    const std::uint8_t value = eeprom_[pointer_];
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.bytes);
    return value;
}

void NonVolatileChip::stop() {}

std::optional<unsigned> NonVolatileChip::muxBit(std::string_view name) const {
    // "MUX_IN_A" is bit 0.
    if (!type_.muxMask || name.size() != 8 || !name.starts_with("MUX_IN_"))
        return std::nullopt;
    const auto bit = static_cast<unsigned>(name[7] - 'A');
    if (bit > 7 || !((type_.muxMask >> bit) & 1))
        return std::nullopt;
    return bit;
}

bool NonVolatileChip::setPin(std::string_view name, bool level) {
    if (type_.writeProtect && name == "WP") {
        wp_ = level;
        return true;
    }
    const auto bit = muxBit(name);
    if (!bit)
        return false;
    const auto mask = static_cast<std::uint8_t>(1u << *bit);
    mux_ = static_cast<std::uint8_t>(level ? (mux_ | mask) : (mux_ & ~mask));
    return true;
}

std::optional<bool> NonVolatileChip::pin(std::string_view name) const {
    if (type_.writeProtect && name == "WP")
        return wp_;
    const auto bit = muxBit(name);
    if (!bit)
        return std::nullopt;
    return (mux_ >> *bit) & 1;
}

const ChipModelTable& nonVolatileChipModels() {
    static const ChipModelTable table =
        modelsOf<NonVolatileChip>(std::span<const NonVolatileType>(nonVolatileTypes));
    return table;
}
