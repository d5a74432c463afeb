#pragma once
// The simulated I2C bus: chips by 7-bit address, and the wire operations the adapter's firmware
// drives (START with the address byte, byte writes and reads, STOP). It counts the bit times it
// spends so the firmware can model the bus time at the current clock.

#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class I2cBus {
public:
    // Places `device` at the 7-bit `address` (with its block bits clear); it then answers every
    // address its block bits reach. Throws std::invalid_argument when an address is taken or out
    // of range. Returns the device.
    I2cDevice& add(std::uint8_t address, std::unique_ptr<I2cDevice> device);
    template <class T> T& add(std::uint8_t address, std::unique_ptr<T> device) {
        T& chip = *device;
        add(address, std::unique_ptr<I2cDevice>(std::move(device)));
        return chip;
    }
    // Takes the chip at `address` (any address it answers) off the bus.
    void remove(std::uint8_t address);
    // The chip answering the 7-bit `address`, nullptr when none does.
    I2cDevice* deviceAt(std::uint8_t address) const {
        return address < 128 ? map_[address] : nullptr;
    }

    // START (or repeated START while a transaction is open) with the 8-bit address byte: the
    // 7-bit address and the R/W bit. True when a chip acknowledged it.
    bool start(std::uint8_t addressByte);
    // A byte written by the master; true when acknowledged. Nobody acknowledges while no chip
    // took the address or the chip was addressed for reading.
    bool write(std::uint8_t byte);
    // A byte read by the master; 0xFF (the pull-ups) while no chip drives the bus.
    std::uint8_t read();
    // STOP; ends the open transaction.
    void stop();
    bool transactionOpen() const { return open_; }
    // Leaves the bus idle without a STOP (the master lost power): no chip sees an end.
    void abandon() {
        selected_ = nullptr;
        open_ = false;
    }

    // Bit times spent on the wire so far (START, STOP and repeated START count one each, a byte
    // nine with its acknowledge bit).
    std::uint64_t bitTimes() const { return bitTimes_; }
    // Runs as each START, byte and STOP has passed, before the chip takes it.
    void setTimeHook(std::function<void()> hook) { timeHook_ = std::move(hook); }

private:
    struct Slot {
        std::uint8_t address;
        std::unique_ptr<I2cDevice> device;
    };
    std::vector<Slot> chips_;
    std::array<I2cDevice*, 128> map_{};
    I2cDevice* selected_ = nullptr;
    bool reading_ = false;
    bool open_ = false;
    std::uint64_t bitTimes_ = 0;
    std::function<void()> timeHook_;
    void passed(std::uint64_t bits) {
        bitTimes_ += bits;
        if (timeHook_)
            timeHook_();
    }
};
