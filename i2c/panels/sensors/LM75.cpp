/*
 * Defines the LM75A window as a data design for TemperatureSensorPanel: its eight address items,
 * the four configuration-byte lists with a mask and value per item, and the 11-bit temperature
 * format.
 */
#include "panels/sensors/LM75.h"

namespace kelmora {

QPointer<TfrmLM75A> frmLM75A;

namespace {
constexpr const char* addressItems[] = {"0x90", "0x92", "0x94", "0x96",
                                        "0x98", "0x9A", "0x9C", "0x9E"};

// Each choice clears its field and sets the item's value; the other bits stay.
constexpr const char* shutdownItems[] = {"Normal", "Shut-down"};
// Each Choice pairs an AND mask with an OR value. "Interrupt" on 0x19 gives (0x19 & 0xFFFD) | 0x02
// = 0x1B, then fault queue "4" gives (0x1B & 0xFFE7) | 0x10 = 0x13.
constexpr tempsensor::Choice shutdownChoices[] = {{0xFFFE, 0x00}, {0xFFFE, 0x01}};
constexpr const char* modeItems[] = {"Comparator", "Interrupt"};
constexpr tempsensor::Choice modeChoices[] = {{0xFFFD, 0x00}, {0xFFFD, 0x02}};
constexpr const char* polarityItems[] = {"Low", "High"};
constexpr tempsensor::Choice polarityChoices[] = {{0xFFFB, 0x00}, {0xFFFB, 0x04}};
constexpr const char* faultItems[] = {"1", "2", "4", "6"};
constexpr tempsensor::Choice faultChoices[] = {
    {0xFFE7, 0x00}, {0xFFE7, 0x08}, {0xFFE7, 0x10}, {0xFFE7, 0x18}};

constexpr tempsensor::ConfigField configFields[] = {
    {"cmbShutdown", "Shut-down", "Change shut-down mode", shutdownItems, shutdownChoices, 0},
    {"cmbOSMode", "OS Mode", "Change OS mode", modeItems, modeChoices, 1},
    {"cmbPolarity", "OS Polarity", "Change OS Polarity mode", polarityItems, polarityChoices, 2},
    {"cmbOSFault", "OS Fault Queue", "Change OS Fault Queue mode", faultItems, faultChoices, 3},
};
} // namespace

namespace lm75 {
constinit const std::span<const tempsensor::ConfigField> ConfigFields{configFields};
} // namespace lm75

// The chip row is looked up by name in lm75Chips. The design turns off the resolution item, the
// alert box, polling and typed thresholds, and captions the temperature button "Read".
const tempsensor::SensorDesign TfrmLM75A::Design{
    .formName = "frmLM75A",
    .caption = Caption,
    .chip = findChipRow(lm75Chips, "LM75A"),
    .addresses = addressItems,
    .autoWriteOn = false,
    .configHints = true,
    .fields = configFields,
    .resolutionItem = nullptr,
    .alertBox = false,
    .temperature = lm75::Temperature,
    .readTempCaption = "Read",
    .poll = false,
    .typedThresholds = false,
    .trailingConfig = false,
};

} // namespace kelmora
