#pragma once
// The PCA9685, a 16-channel LED driver with a 12-bit ON and a 12-bit OFF count per output, with
// the register map and power-on values of the window's (devices/maps/Pca9685Map.h):
//   00 MODE1 (power-on 11: SLEEP, ALLCALL), 01 MODE2 (04), 02-04 SUBADR1-3 (E2 E4 E8),
//   05 ALLCALLADR (E0), 06 + 4n .. 09 + 4n LEDn_ON_L, LEDn_ON_H, LEDn_OFF_L, LEDn_OFF_H
//   (power-on 00 00 00 10: full off), FA-FD ALL_LED_ON_L .. ALL_LED_OFF_H, FE PRE_SCALE (1E).
//
// The byte after the write address sets the register pointer. With MODE1's AI bit (20) set the
// pointer steps after every byte, from 45 back to 00 and from FF to 00; without it every byte
// goes to the same register. The high bytes of the count pairs keep bits 7-5 at 0. A write to
// an ALL_LED register writes that byte of every LED pair; the ALL_LED registers read 00.
// PRE_SCALE takes a write only while SLEEP is set, and a value below 03 as 03. The chip takes
// the general call's software reset (00 06) and then holds its power-on values.

#include "devices/maps/Pca9685Map.h"
#include "emulator/I2cDevice.h"
#include "emulator/chips/expanders.h"

#include <array>
#include <cstdint>

class Pca9685Chip : public I2cDevice, public ReservedAddressTarget, public MappedRegisters {
public:
    static constexpr std::uint8_t PreScale = 0xFE;

    Pca9685Chip() { powerOnReset(); }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}
    bool softwareReset() override {
        powerOnReset();
        return true;
    }

    void powerOnReset();
    RegisterRows registerMap() const override { return pca9685::Map; }
    std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
    void setReg(std::uint8_t index, std::uint8_t value) { regs_[index] = value; }

private:
    void advance();

    std::array<std::uint8_t, 256> regs_{};
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
};
