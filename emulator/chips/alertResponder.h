#pragma once
// The SMBus alert response address of a bus whose flagged expanders raise alerts (the PCA9698
// with MODE bit 4 set, see flaggedExpanders.h).

#include "emulator/I2cBus.h"

#include <cstdint>

// The SMBus alert response address (0001 100): a read returns the 8-bit address of the first
// chip on the bus that answers alerts; without one the address is not acknowledged.
class AlertResponder : public I2cDevice {
public:
    static constexpr std::uint8_t Address = 0x0C;
    explicit AlertResponder(const I2cBus& bus) : bus_(bus) {}
    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t) override { return false; }
    std::uint8_t read() override;
    void stop() override {}

private:
    const I2cBus& bus_;
    std::uint8_t answer_ = 0xFF;
};

// Puts the alert responder on `bus` where its address is free and a chip answers alerts.
void addAlertResponder(I2cBus& bus);
