/*
 * Defines the PCT2202 window entirely as data: its address list, its configuration combo boxes
 * with the AND/OR choices each item applies to the 16-bit configuration word, and the design
 * record the shared temperature-sensor panel is built from. No behaviour of its own is added.
 */
#include "panels/sensors/PCT2022.h"

#include "panels/sensors/TemperatureMath.h"

namespace kelmora {

QPointer<TfrmPCT2022> frmPCT2022;

namespace {
// Only four bus addresses are offered, in steps of two from 0x90.
constexpr const char* addressItems[] = {"0x90", "0x92", "0x94", "0x96"};

// A choice of item 0 clears the field and bits 3-0; the fault queue and the conversion rate
// clear them on every choice; the others' item 1 only sets the field.
constexpr const char* oneShotItems[] = {"-", "Start Conversion"};
// The first number of a choice is the mask kept and the second the bits set. For example, "4
// Faults" keeps 0xE7F0, which clears bits 12-11 and 3-0, and then sets 0x1000.
constexpr tempsensor::Choice oneShotChoices[] = {{0x7FF0, 0x0000}, {0xFFFF, 0x8000}};
constexpr const char* faultItems[] = {"1 Fault", "2 Faults", "4 Faults", "6 Faults"};
constexpr tempsensor::Choice faultChoices[] = {
    {0xE7F0, 0x0000}, {0xE7F0, 0x0800}, {0xE7F0, 0x1000}, {0xE7F0, 0x1800}};
constexpr const char* polarityItems[] = {"Alert Active Low", "Alert Active High"};
constexpr tempsensor::Choice polarityChoices[] = {{0xFBF0, 0x0000}, {0xFFFF, 0x0400}};
constexpr const char* modeItems[] = {"Comparator", "Interrupt"};
constexpr tempsensor::Choice modeChoices[] = {{0xFDF0, 0x0000}, {0xFFFF, 0x0200}};
constexpr const char* shutdownItems[] = {"Normal", "Shut-down"};
constexpr tempsensor::Choice shutdownChoices[] = {{0xFEF0, 0x0000}, {0xFFFF, 0x0100}};
constexpr const char* rateItems[] = {"0.25 Hz", "1.00 Hz", "4.00 Hz", "8.00 Hz"};
constexpr tempsensor::Choice rateChoices[] = {
    {0xFF30, 0x0000}, {0xFF30, 0x0040}, {0xFF30, 0x0080}, {0xFF30, 0x00C0}};

// The last number of each field equals the lowest bit its choices set: 0x0800 for the fault queue
// is 1 << 11, and 0x0040 for the rate is 1 << 6.
constexpr tempsensor::ConfigField configFields[] = {
    {"cmbOS", "One-Shot/Conversion (OS)", nullptr, oneShotItems, oneShotChoices, 15},
    {"cmbOSFault", "OS Fault (F1/F0)", nullptr, faultItems, faultChoices, 11},
    {"cmbPolarity", "Polarity (POL)", nullptr, polarityItems, polarityChoices, 10},
    {"cmbTMMode", "Thermostat Mode (TM)", nullptr, modeItems, modeChoices, 9},
    {"cmbShutdown", "Shut-down mode (SD)", nullptr, shutdownItems, shutdownChoices, 8},
    {"cmbConversion", "Conversion Rate (CR1/CR0)", nullptr, rateItems, rateChoices, 6},
};
} // namespace

// The temperature word is read with a shift of 4 and steps of 0.0625 degC. A word of 0x1900
// therefore gives 400 steps, or 25.0 degC. The extended-mode bit changes the shift to 3.
const tempsensor::SensorDesign TfrmPCT2022::Design{
    .formName = "frmPCT2022",
    .caption = Caption,
    .chip = &pct2202Chip,
    .addresses = addressItems,
    .autoWriteOn = true,
    .configHints = false,
    .fields = configFields,
    .resolutionItem = "12 bits",
    .alertBox = true,
    .temperature = {.shift = 4,
                    .step = 0.0625,
                    .precision = 7,
                    .decimals = 4,
                    .extendedBit = pct2202::ExtendedMode,
                    .extendedShift = 3},
    .readTempCaption = "Read Once",
    .poll = true,
    .typedThresholds = true,
    .trailingConfig = true,
};

} // namespace kelmora
