/*
 * Holds the PCA9553's table for the shared LED selector window. It adds inverse duty, five-decimal
 * frequencies, two addresses from 0xC4, a row-label readout with black and blue rows, and failure
 * statuses for both Write All and Read All. It then defines the unit made from the table and the
 * window pointer.
 */
#include "panels/led/PCA9553.h"

namespace kelmora {

namespace PCA9553 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9553 4-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9553"),
    .timeBase = 40,
    .inverseDuty = true,
    .frequencyDecimals = {5, 5},
    .firstAddress = 0xC4,
    .addressCount = 2,
    .designFrequency = "0.15625 Hz",
    .readout = LedReadout::RowLabels,
    .rows = {.normal = "#000000", .highlight = "#0000FF"},
    .autoWriteHint = "Enable/disable auto write feature",
    .sentinels = {.writeAll = Status::HardwareNotDetected, .readAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9553

QPointer<TfrmPCA9553> frmPCA9553;

} // namespace kelmora
