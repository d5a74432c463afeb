#pragma once
// The window of the PCA9531 eight-LED dimmer.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9531 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9531

class TfrmPCA9531 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9531(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9531::Chip, PCA9531::Unit) {}
};

extern QPointer<TfrmPCA9531> frmPCA9531;

} // namespace kelmora
