#pragma once
// The window of the PCA9532 sixteen-LED dimmer.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9532 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9532

class TfrmPCA9532 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9532(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9532::Chip, PCA9532::Unit) {}
};

extern QPointer<TfrmPCA9532> frmPCA9532;

} // namespace kelmora
