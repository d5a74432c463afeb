#pragma once
// The window of the PCA9552 sixteen-LED blinker.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9552 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9552

class TfrmPCA9552 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9552(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9552::Chip, PCA9552::Unit) {}
};

extern QPointer<TfrmPCA9552> frmPCA9552;

} // namespace kelmora
