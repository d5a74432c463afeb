/*
 * Maps every 7-bit address to the chip that answers it and forwards START, bytes and STOP to the
 * chip the last START selected. selected_ stays null when no chip acknowledged, so later writes go
 * unacknowledged and reads give 0xFF. Each operation adds its bit times and runs the time hook
 * before the chip is called.
 */
#include "emulator/I2cBus.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
std::string hexAddress(unsigned address) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(address >> 4) & 0xF] + digits[address & 0xF];
}
} // namespace

I2cDevice& I2cBus::add(std::uint8_t address, std::unique_ptr<I2cDevice> device) {
    const std::uint8_t block = device->blockBits();
    // The base address must have its block bits clear: with block bits 0x07, base 0x50 covers 0x50
    // to 0x57, and 0x51 is refused as a base. Every covered address is checked before any is
    // mapped, so a refusal changes nothing.
    if (address >= 128 || (address & block) != 0)
        throw std::invalid_argument("I2C address " + hexAddress(address) +
                                    " is no base address for this chip");
    for (unsigned a = 0; a < 128; ++a)
        if ((a & ~block) == address && map_[a])
            throw std::invalid_argument("I2C address " + hexAddress(a) + " is taken");
    I2cDevice& chip = *device;
    for (unsigned a = 0; a < 128; ++a)
        if ((a & ~block) == address)
            map_[a] = &chip;
    chips_.push_back({address, std::move(device)});
    return chip;
}

void I2cBus::remove(std::uint8_t address) {
    I2cDevice* chip = deviceAt(address);
    if (!chip)
        return;
    // Clearing selected_ keeps later bytes of an open transaction from reaching the removed chip.
    if (selected_ == chip)
        selected_ = nullptr;
    std::replace(map_.begin(), map_.end(), chip, static_cast<I2cDevice*>(nullptr));
    std::erase_if(chips_, [chip](const Slot& slot) { return slot.device.get() == chip; });
}

bool I2cBus::start(std::uint8_t addressByte) {
    open_ = true;
    passed(1 + 9);
    const std::uint8_t address = addressByte >> 1;
    reading_ = (addressByte & 1) != 0;
    selected_ = map_[address];
    if (selected_ && !selected_->start(address, reading_))
        selected_ = nullptr;
    return selected_ != nullptr;
}

bool I2cBus::write(std::uint8_t byte) {
    passed(9);
    return selected_ && !reading_ && selected_->write(byte);
}

std::uint8_t I2cBus::read() {
    passed(9);
    return selected_ && reading_ ? selected_->read() : 0xFF;
}

void I2cBus::stop() {
    passed(1);
    if (selected_)
        selected_->stop();
    selected_ = nullptr;
    open_ = false;
}
