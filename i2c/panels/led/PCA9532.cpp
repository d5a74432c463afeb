/*
 * Sets the PCA9532 window on the defaults: eight addresses from 0xC0, item 0 at FormCreate, text
 * read-outs, and a space before every register label.
 */
#include "panels/led/PCA9532.h"

namespace kelmora {

namespace PCA9532 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9532 16-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9532"),
    .designFrequency = "152.000 Hz",
    .labelPrefix = " ",
    .autoWriteHint = "Enable/disable auto write feature",
    .ledSelectHint = "Select the LED operation mode",
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9532

QPointer<TfrmPCA9532> frmPCA9532;

} // namespace kelmora
