#pragma once
// The window of the eight-channel PWM LED drivers PCA9624 and PCA9634 (registers 0x00 to 0x11):
// the PWM driver window (PwmDriver.h) with eight channels, the address edit read at every
// transfer, and a File menu with the register export. A failed write of any PWM or group slider
// switches Auto Write off. The PCA9624 has no OE pin: its launcher hides OUTNE and OUTDRV.

#include "panels/led/PwmDriver.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmora {

namespace PCA9634 {
constexpr int RegisterCount = findPwmDriverChip("PCA9634")->registerCount();
// The unit's registers (the chip's map at the values the window holds), their values in register
// order as a view of the device's; MODE1, MODE2, LEDOUT0 (LEDs 0-3) and LEDOUT1 (4-7) by name.
extern RegisterDevice Device;
extern std::span<std::uint8_t, RegisterCount> Registers;
extern std::uint8_t& Mode1Register;
extern std::uint8_t& Mode2Register;
extern std::uint8_t& LedOut0Register;
extern std::uint8_t& LedOut1Register;
} // namespace PCA9634

class TfrmPCA9634 : public PwmDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9634(MainFrame* frame);
};

extern QPointer<TfrmPCA9634> frmPCA9634;

} // namespace kelmora
