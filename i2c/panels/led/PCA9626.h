#pragma once
// The window of the 24-channel PWM LED driver PCA9626 (registers 0x00 to 0x26): the PWM driver
// window (PwmDriver.h) with its channels on three tabs of eight, GRPPWM, GRPFREQ and the CHASE
// register on the group tab, the LEDOUT tab, no OUTNE or OUTDRV (MODE2 bits 2-0 are always 101),
// the reset button beside Read All and a File menu with the register export. MODE1 and MODE2 are
// made from the boxes whenever they are sent (MODE1 with auto-increment of every register).
// A failed write of any control but "Send Chase" switches Auto Write off.

#include "panels/led/PwmDriver.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmora {

namespace PCA9626 {
constexpr int RegisterCount = findPwmDriverChip("PCA9626")->registerCount();
// The unit's registers (the chip's map at the values the controls hold) and those values in
// register order, a view of the device's (the window sends what the controls show).
extern RegisterDevice Device;
extern std::span<std::uint8_t, RegisterCount> Registers;
} // namespace PCA9626

class TfrmPCA9626 : public PwmDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9626(MainFrame* frame);
};

extern QPointer<TfrmPCA9626> frmPCA9626;

} // namespace kelmora
