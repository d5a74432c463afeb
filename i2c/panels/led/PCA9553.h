#pragma once
// The window of the PCA9553 four-LED blinker.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9553 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9553

class TfrmPCA9553 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9553(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9553::Chip, PCA9553::Unit) {}
};

extern QPointer<TfrmPCA9553> frmPCA9553;

} // namespace kelmora
