/*
 * Sets the PCA9551 blinker window: eight addresses from 0xC0, time base 40, and an inverted duty
 * read-out.
 */
#include "panels/led/PCA9551.h"

namespace kelmora {

namespace PCA9551 {
// 0.156 Hz is prescaler 255, 0.15625 Hz at three decimals.
constexpr LedSelectorTable Chip{
    .caption = "PCA9551 8-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9551"),
    .timeBase = 40,
    .inverseDuty = true,
    .designFrequency = "0.156 Hz",
    .sentinels = {.writeByte = Status::HardwareNotDetected,
                  .writeAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9551

QPointer<TfrmPCA9551> frmPCA9551;

} // namespace kelmora
