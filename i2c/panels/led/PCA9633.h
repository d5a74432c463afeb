#pragma once
// The window of the four-channel PWM LED drivers PCA9632 and PCA9633: MODE1, MODE2, PWM0 to
// PWM3, GRPPWM, GRPFREQ, LEDOUT, SUBADR1 to SUBADR3 and ALLCALLADR (registers 0x00 to 0x0C), the
// PWM driver window (PwmDriver.h) with four channels. It talks to the unit's DeviceAddress, which
// its launcher sets; only a failed write of PWM3, GRPPWM or GRPFREQ switches Auto Write off, and
// Read All applies a whole reply whatever its status.

#include "panels/led/PwmDriver.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace kelmora {

namespace PCA9633 {
constexpr int RegisterCount = 13;
// The chip's 8-bit write address and the window's copies of the registers; MODE1, MODE2 and
// LEDOUT by name.
extern std::uint8_t DeviceAddress;
extern std::array<std::uint8_t, RegisterCount> Registers;
extern std::uint8_t& Mode1Register;
extern std::uint8_t& Mode2Register;
extern std::uint8_t& LedOutRegister;

using PwmDriver::AutoIncrementAll;
using PwmDriver::ResetCallAddress;
// Power-on values of registers 0x00 to 0x0C as the window shows them (MODE1 with the
// auto-increment bits of its own transfers).
constexpr std::array<std::uint8_t, RegisterCount> PowerOn{0x91, 0x05, 0x00, 0x00, 0x00, 0x00, 0xFF,
                                                          0x00, 0x00, 0xE2, 0xE4, 0xE8, 0xE0};
} // namespace PCA9633

class TfrmPCA9633 : public PwmDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9633(MainFrame* frame);
};

extern QPointer<TfrmPCA9633> frmPCA9633;

} // namespace kelmora
