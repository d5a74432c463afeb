#pragma once
// A chip of 16-bit registers behind a pointer byte: a write's first byte names the register and
// stays until the next write names another; the words that follow travel most significant byte
// first, and a read repeats the named register's word. The chip says what each register holds
// and what a written word does.

#include "emulator/I2cDevice.h"

#include <cstdint>

class WordRegisterChip : public I2cDevice {
public:
    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

protected:
    // Brings the chip's conversions up to the clock; runs at every START.
    virtual void catchUp() {}
    // The register a pointer byte names.
    virtual std::uint8_t pointerOf(std::uint8_t byte) const { return byte; }
    virtual std::uint16_t registerWord() const = 0;
    virtual void writeRegister(std::uint16_t value) = 0;
    // After each byte read.
    virtual void afterRead() {}

    std::uint8_t pointer_ = 0;

private:
    bool expectPointer_ = false;
    unsigned byteIndex_ = 0;
    std::uint8_t high_ = 0; // the first byte of a word being written
};
