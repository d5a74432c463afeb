#include "panels/led/PCA9531.h"

namespace kelmora {

namespace PCA9531 {
constexpr LedSelectorTable Chip{
    .caption = "PCA9531 8-bit LED Driver / Blinker",
    .map = findLedSelectorMap("PCA9531"),
    .defaultItem = -1, // the launcher selects the address
    .designFrequency = "152.000 Hz",
    .ledSelectHint = "LED Mode Selection",
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9531

QPointer<TfrmPCA9531> frmPCA9531;

} // namespace kelmora
