#pragma once
// The window of the PCA9533 four-LED dimmer.

#include "panels/led/LedSelector.h"

#include <QPointer>

namespace kelmora {

namespace PCA9533 {
extern const LedSelectorTable Chip;
extern LedSelectorUnit Unit; // DeviceAddress, the registers and LEDSelect, their view
} // namespace PCA9533

class TfrmPCA9533 : public LedSelectorWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9533(MainFrame* frame)
        : LedSelectorWindow(frame, PCA9533::Chip, PCA9533::Unit) {}
};

extern QPointer<TfrmPCA9533> frmPCA9533;

} // namespace kelmora
