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
#include <span>

namespace kelmora {

namespace PCA9633 {
constexpr int RegisterCount = findPwmDriverChip("PCA9633")->registerCount();
// The chip's 8-bit write address, the unit's registers (the chip's map at the values the window
// holds) and their values in register order as a view of the device's; MODE1, MODE2 and LEDOUT
// by name.
extern std::uint8_t DeviceAddress;
extern RegisterDevice Device;
extern std::span<std::uint8_t, RegisterCount> Registers;
extern std::uint8_t& Mode1Register;
extern std::uint8_t& Mode2Register;
extern std::uint8_t& LedOutRegister;

using PwmDriver::AutoIncrementAll;
using PwmDriver::ResetCallAddress;
// Power-on values of registers 0x00 to 0x0C as the window shows them (MODE1 with the
// auto-increment bits of its own transfers).
constexpr auto PowerOn = PwmDriver::shownPowerOn<RegisterCount>(*findPwmDriverChip("PCA9633"));
} // namespace PCA9633

class TfrmPCA9633 : public PwmDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9633(MainFrame* frame);
};

extern QPointer<TfrmPCA9633> frmPCA9633;

} // namespace kelmora
