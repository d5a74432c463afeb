#pragma once
// One chip on the simulated I2C bus.
//
// The bus calls a chip in the order of the wire: `start` for a START or repeated START that
// carries one of the chip's addresses, then `write` or `read` for each byte of that direction,
// and `stop` for the STOP that ends a transaction the chip acknowledged. A repeated START is a
// second `start` without `stop` in between. A chip never sees bytes meant for another chip.
//
// To add a chip family: derive from I2cDevice, keep the chip's behaviour in the class and its
// variants (sizes, register tables) in a table of types, give the family its table of models
// (ChipModelTable.h) and add that table to the families of ChipModels.cpp so bench files can
// name its chips.

#include <cstdint>
#include <optional>
#include <string_view>

class I2cDevice {
public:
    virtual ~I2cDevice() = default;

    // Address bits the chip uses as block select: it answers every 7-bit address that differs
    // from its base address only in these bits (0 for a chip with one address).
    virtual std::uint8_t blockBits() const { return 0; }

    // START or repeated START with `address` (7-bit, one the chip answers) and the R/W bit.
    // Returns true to acknowledge the address.
    virtual bool start(std::uint8_t address, bool read) = 0;
    // A byte the master writes; returns true to acknowledge it.
    virtual bool write(std::uint8_t byte) = 0;
    // The next byte the master reads.
    virtual std::uint8_t read() = 0;
    // STOP after a transaction the chip acknowledged.
    virtual void stop() = 0;

    // Pins a test drives (inputs, write protect) or watches (outputs, interrupt), by their data
    // sheet names. setPin returns false and pin() nothing for a pin the chip does not have.
    virtual bool setPin(std::string_view name, bool level) {
        (void)name;
        (void)level;
        return false;
    }
    virtual std::optional<bool> pin(std::string_view name) const {
        (void)name;
        return std::nullopt;
    }

    // Puts the chip into the state it shows on a bench that asks for its demonstration: memories
    // `banner` (the chip and its place) and a pattern, sensors a plausible reading, drivers lit
    // channels. False for a chip without one.
    virtual bool startDemonstration(std::string_view banner) {
        (void)banner;
        return false;
    }
};
