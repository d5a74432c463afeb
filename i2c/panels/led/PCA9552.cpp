#include "panels/led/PCA9552.h"

namespace kelmora {

namespace PCA9552 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9552 16-bit LED Driver / Blinker",
    .leds = 16,
    .blinker = true,
    .timeBase = 40,
    .ledSelect = {0x55, 0x55, 0x55, 0x55},
    .designFrequency = "0.156 Hz",
    .autoWriteHint = "Enable/disable auto write feature",
    .ledSelectHint = "Select the LED operation mode",
    .sentinels = {.writeAll = Status::HardwareNotDetected},
};
LedSelectorUnit Unit;
} // namespace PCA9552

QPointer<TfrmPCA9552> frmPCA9552;

} // namespace kelmora
