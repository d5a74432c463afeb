#pragma once
// The window of the PCA9550 two-LED blinker.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9550 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9550

class TfrmPCA9550 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9550(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9550::Chip, PCA9550::Unit) {}
};

extern QPointer<TfrmPCA9550> frmPCA9550;

} // namespace kelmora
