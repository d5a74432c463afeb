/*
 * Emulates non-volatile register chips from type tables that carry register rows. EEPROM bytes
 * take their power-on values from those rows, a WP pin can block writes, and mux inputs are named
 * by letter. The pointer and mode byte protocol matches the flagged-register chips, and
 * nonVolatileChipModels builds the model table once.
 */
#include "emulator/chips/nonVolatileRegisters.h"

NonVolatileChip::NonVolatileChip(const NonVolatileType& type) : type_(type) {
    mode_ = type.firstMode;
    // Every mux pin starts high.
    mux_ = type.muxPins(); // every input high
    // Only rows inside the EEPROM seed a byte; all other rows are skipped.
    for (const RegisterDef& row : type.registers)
        if (row.address < type.eepromBytes())
            eeprom_[row.address] = static_cast<std::uint8_t>(row.reset);
}

bool NonVolatileChip::start(std::uint8_t, bool read) {
    expectPointer_ = !read && !type_.plain();
    return true;
}

bool NonVolatileChip::write(std::uint8_t byte) {
    if (type_.plain()) {
        // While WP is high, data writes are not acknowledged and the byte is not stored.
        if (wp_)
            return false;
        eeprom_[0] = byte & type_.dataMask;
        return true;
    }
    if (expectPointer_) {
        expectPointer_ = false;
        if (byte < type_.eepromBytes() || byte == type_.muxRegister()) {
            pointer_ = byte;
            if (byte == type_.muxRegister() && type_.firstMode <= type_.muxRegister())
                mode_ = byte;
            return true;
        }
        if (byte >= type_.firstMode) {
            mode_ = byte;
            return true;
        }
        return false;
    }
    // A refused write leaves the pointer where it is.
    if (pointer_ >= type_.eepromBytes() || wp_)
        return false;
    eeprom_[pointer_] = byte & type_.dataMask;
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.eepromBytes());
    return true;
}

std::uint8_t NonVolatileChip::read() {
    if (type_.plain())
        return eeprom_[0];
    if (pointer_ == type_.muxRegister())
        return mux_;
    const std::uint8_t value = eeprom_[pointer_];
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.eepromBytes());
    return value;
}

void NonVolatileChip::stop() {}

std::optional<unsigned> NonVolatileChip::muxBit(std::string_view name) const {
    // "MUX_IN_A" is bit 0.
    if (!type_.muxPins() || name.size() != 8 || !name.starts_with("MUX_IN_"))
        return std::nullopt;
    // Example: "MUX_IN_C" gives bit 2. A character below 'A' wraps to a large unsigned value and
    // is rejected.
    const auto bit = static_cast<unsigned>(name[7] - 'A');
    if (bit > 7 || !((type_.muxPins() >> bit) & 1))
        return std::nullopt;
    return bit;
}

bool NonVolatileChip::setPin(std::string_view name, bool level) {
    // WP exists only on types with writeProtect; level true turns protection on.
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
    // The function-local static is built on the first call and shared by every later call.
    static const ChipModelTable table =
        modelsOf<NonVolatileChip>(std::span<const NonVolatileType>(nonVolatileChips));
    return table;
}
