/*
 * Sets the PCA9530 window: two addresses from 0xC0, item 1 chosen at FormCreate, and LED codes as
 * row labels, white on black, green highlighted.
 */
#include "panels/led/PCA9530.h"

namespace kelmora {

namespace PCA9530 {
// 152.00 Hz is prescaler 0 at time base 152.
constexpr LedSelectorTable Chip{
    .caption = "PCA9530 2-bit LED Dimmer",
    .map = findLedSelectorMap("PCA9530"),
    .firstAddress = 0xC0,
    .addressCount = 2,
    .defaultItem = 1,
    .designFrequency = "152.00 Hz",
    .registersCaption = "Registers",
    .readout = LedReadout::RowLabels,
    .rows = {.normal = "#FFFFFF",
             .highlight = "#00FF00",
             .background = "#000000",
             .shortFirstNames = true},
};
LedSelectorUnit Unit{Chip};
} // namespace PCA9530

QPointer<TfrmPCA9530> frmPCA9530;

} // namespace kelmora
