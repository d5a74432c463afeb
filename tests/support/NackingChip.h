#pragma once
// A chip wrapped so that it refuses chosen register (pointer) bytes: the transaction that names
// such a register ends with "Data not acknowledged", the others reach the chip. A test switches
// the refusals while the window works.

#include "emulator/I2cDevice.h"

#include <memory>
#include <set>

class NackingChip : public I2cDevice {
public:
    explicit NackingChip(std::unique_ptr<I2cDevice> inner) : inner_(std::move(inner)) {}

    std::set<std::uint8_t> refused; // register bytes the chip does not acknowledge
    I2cDevice& inner() { return *inner_; }

    bool start(std::uint8_t address, bool read) override {
        first_ = !read;
        return inner_->start(address, read);
    }
    bool write(std::uint8_t byte) override {
        const bool pointer = first_;
        first_ = false;
        if (pointer && refused.count(byte))
            return false;
        return inner_->write(byte);
    }
    std::uint8_t read() override { return inner_->read(); }
    void stop() override { inner_->stop(); }
    std::optional<bool> pin(std::string_view name) const override { return inner_->pin(name); }

private:
    std::unique_ptr<I2cDevice> inner_;
    bool first_ = false;
};
