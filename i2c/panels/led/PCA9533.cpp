/*
 * Sets the PCA9533 window: two addresses from 0xC4 and row-label read-outs, black with blue
 * highlight on the window's own background.
 */
#include "panels/led/PCA9533.h"

namespace kelmora {

namespace PCA9533 {
// Only a failed Write All shows HardwareNotDetected.
constexpr LedSelectorTable Chip{
    .caption = "PCA9533 4-bit LED Dimmer",
    .map = findLedSelectorMap("PCA9533"),
    .firstAddress = 0xC4,
    .addressCount = 2,
    .designFrequency = "152.00 Hz",
    .readout = LedReadout::RowLabels,
    .rows = {.normal = "#000000", .highlight = "#0000FF"},
    .sentinels = {.writeAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9533

QPointer<TfrmPCA9533> frmPCA9533;

} // namespace kelmora
