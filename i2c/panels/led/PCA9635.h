#pragma once
// The window of the sixteen-channel PWM LED drivers PCA9622 and PCA9635 (registers 0x00 to
// 0x1B): the PWM driver window (PwmDriver.h) with its channels on two tabs of eight, the group
// and LEDOUT tabs, the reset button beside Read All, and a File menu with the register export.
// A failed write of any channel or group slider switches Auto Write off. The PCA9622 has no OE
// pin: its launcher hides OUTNE and OUTDRV.

#include "panels/led/PwmDriver.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmora {

namespace PCA9635 {
constexpr int RegisterCount = findPwmDriverChip("PCA9635")->registerCount();
// The unit's registers (the chip's map at the values the window holds) and all 28 of them in
// register order, a view of the device's values.
extern RegisterDevice Device;
extern std::span<std::uint8_t, RegisterCount> RegisterImage;
} // namespace PCA9635

class TfrmPCA9635 : public PwmDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9635(MainFrame* frame);
};

extern QPointer<TfrmPCA9635> frmPCA9635;

} // namespace kelmora
