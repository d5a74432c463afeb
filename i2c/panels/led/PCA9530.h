#pragma once
// The window of the PCA9530 two-LED dimmer.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9530 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9530

class TfrmPCA9530 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9530(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9530::Chip, PCA9530::Unit) {}
};

extern QPointer<TfrmPCA9530> frmPCA9530;

} // namespace kelmora
