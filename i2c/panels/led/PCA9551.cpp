#include "panels/led/PCA9551.h"

namespace kelmora {

namespace PCA9551 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9551 8-bit LED Driver / Blinker",
    .leds = 8,
    .blinker = true,
    .timeBase = 40,
    .inverseDuty = true,
    .ledSelect = {0x55, 0x55},
    .designFrequency = "0.156 Hz",
    .sentinels = {.writeByte = Status::HardwareNotDetected,
                  .writeAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit;
} // namespace PCA9551

QPointer<TfrmPCA9551> frmPCA9551;

} // namespace kelmora
