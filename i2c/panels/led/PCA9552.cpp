/*
 * Holds the PCA9552's table for the shared LED selector window, with its caption, selector map,
 * time base, hints and the status Write All reports on failure. It also defines the unit made from
 * that table and the window pointer.
 */
#include "panels/led/PCA9552.h"

namespace kelmora {

namespace PCA9552 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9552 16-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9552"),
    .timeBase = 40,
    .designFrequency = "0.156 Hz",
    .autoWriteHint = "Enable/disable auto write feature",
    .ledSelectHint = "Select the LED operation mode",
    .sentinels = {.writeAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9552

QPointer<TfrmPCA9552> frmPCA9552;

} // namespace kelmora
