#pragma once
// PCT2202 ultra-low-power temperature sensor: four 16-bit registers, most significant byte
// first, chosen by the low two bits of the pointer byte: Temp (0, read-only), Configuration (1),
// T_LOW/Thyst (2) and T_HIGH/Tos (3); the pointer never moves on by itself.
//
// Configuration word (0x60A0 at power-on): OS (15) one-shot, R1/R0 (14-13, read-only 11),
// fault queue F1/F0 (12-11), alert polarity POL (10), thermostat mode TM (9), shut-down SD (8),
// conversion rate CR1/CR0 (7-6: 0.25, 1, 4, 8 Hz), alert AL (5, read-only), extended mode EM
// (4); bits 3-0 read 0. OS reads 0; writing it 1 while shut down runs one conversion at once.
//
// Temp holds the temperature a test set, in steps of 0.0625 degC: 12 bits in bits 15-4, or 13
// bits in bits 15-3 with EM set. The alert follows the thresholds as the LM75's OS does
// (comparator or interrupt mode, fault queue); AL reads 1 while the alert output is high, so at
// power-on (active low, no alert) it reads 1.
//
// The registers' widths and power-on values are pct2202Chip (devices/maps), the map the PCT2202
// window reads.

#include "devices/maps/TemperatureSensorMaps.h"
#include "emulator/chips/wordRegisterChip.h"
#include "link/Clock.h"

#include <cstdint>

class Pct2202Chip : public WordRegisterChip, public MappedRegisters {
public:
    static constexpr auto PowerOnConfig = static_cast<std::uint16_t>(pct2202Chip.reset("Conf"));

    explicit Pct2202Chip(Clock& clock);

    RegisterRows registerMap() const override { return pct2202Chip.registers; }

    // "ALERT", an output.
    std::optional<bool> pin(std::string_view name) const override;

    // The temperature the chip measures, in steps of 0.0625 degC (-4096 to 4095); Temp shows it
    // from the next conversion on (at once unless the chip is shut down).
    void setTemperatureSixteenths(int sixteenths);

    std::uint16_t config() const { return config_; }
    std::uint16_t tempRegister() const;
    std::uint16_t thyst() const { return thyst_; }
    std::uint16_t tos() const { return tos_; }
    bool alertActive() const { return alertActive_; }
    // Conversions since power-on (one-shots included).
    int conversions() const { return conversions_; }
    std::uint64_t conversionUs() const;

private:
    void catchUp() override;
    void convert();
    std::uint16_t registerWord() const override;
    void writeRegister(std::uint16_t value) override;
    std::uint8_t pointerOf(std::uint8_t byte) const override {
        return byte & pct2202Chip.pointerMask();
    }
    void afterRead() override;

    Clock& clock_;
    std::uint64_t lastConversionUs_;
    int measured_ = 25 * 16;
    int converted_ = 25 * 16;
    std::uint16_t config_ = PowerOnConfig;
    std::uint16_t thyst_ = static_cast<std::uint16_t>(pct2202Chip.reset("Thyst"));
    std::uint16_t tos_ = static_cast<std::uint16_t>(pct2202Chip.reset("Tos"));
    bool alertActive_ = false;
    bool watchingHigh_ = true;
    int faultsInRow_ = 0;
    int conversions_ = 0;
};
