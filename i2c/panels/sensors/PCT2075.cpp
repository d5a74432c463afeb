/*
 * Defines the PCT2075 window as a design record for the shared temperature-sensor panel.
 */
#include "panels/sensors/PCT2075.h"

#include "panels/sensors/LM75.h"

namespace kelmora {

QPointer<TfrmPCT2075> frmPCT2075;

namespace {
constexpr const char* addressItems[] = {"0x50", "0x52", "0x54", "0x56", "0x58", "0x5A", "0x5C",
                                        "0x5E", "0x6A", "0x6C", "0x6E", "0x90", "0x92", "0x94",
                                        "0x96", "0x98", "0x9A", "0x9C", "0x9E", "0xE0", "0xE2",
                                        "0xE4", "0xE6", "0xE8", "0xEA", "0xEC", "0xEE"};
} // namespace

// The chip row is looked up by name in the LM75 chip table. The configuration fields and
// temperature format are the LM75 ones, with no resolution item and no alert box.
const tempsensor::SensorDesign TfrmPCT2075::Design{
    .formName = "frmPCT2075",
    .caption = Caption,
    .chip = findChipRow(lm75Chips, "PCT2075"),
    .addresses = addressItems,
    .autoWriteOn = true,
    .configHints = true,
    .fields = lm75::ConfigFields,
    .resolutionItem = nullptr,
    .alertBox = false,
    .temperature = lm75::Temperature,
    .readTempCaption = "Read Once",
    .poll = true,
    .typedThresholds = true,
    .trailingConfig = false,
};

} // namespace kelmora
