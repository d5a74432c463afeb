#pragma once
// The window of the PCA9551 eight-LED blinker.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9551 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9551

class TfrmPCA9551 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9551(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9551::Chip, PCA9551::Unit) {}
};

extern QPointer<TfrmPCA9551> frmPCA9551;

} // namespace kelmora
