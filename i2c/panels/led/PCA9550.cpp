/*
 * Sets the PCA9550 blinker window: two addresses from 0xC0, time base 40, and an inverted duty
 * read-out (p = 128 shows 50 %).
 */
#include "panels/led/PCA9550.h"

namespace kelmora {

namespace PCA9550 {
// 0.15625 Hz is prescaler 255, a 256 / 40 = 6.4 s period, which channel 1's five decimals show
// whole.
constexpr LedSelectorTable Chip{
    .caption = "PCA9550 2-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9550"),
    .timeBase = 40,
    .inverseDuty = true,
    .frequencyDecimals = {3, 5},
    .addressCount = 2,
    .designFrequency = "0.15625 Hz",
    .registersCaption = "Registers",
    .addressHint = "Select device address",
    .autoWriteHint = "Enable/disable auto write feature",
    .sentinels = {.writeByte = Status::HardwareNotDetected,
                  .writeAll = Status::HardwareNotDetected,
                  .readAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9550

QPointer<TfrmPCA9550> frmPCA9550;

} // namespace kelmora
