/*
 * Supplies the SE98A data that TfrmSE98 hands to ModuleSensorPanel: the shared time-out box plus
 * one alert box for the SMBus register, and a design with plain "On"/"Off" Auto Write captions.
 */
#include "panels/sensors/SE98.h"

namespace kelmora {

QPointer<TfrmSE98> frmSE98;

namespace {
using modulesensor::BitBox;
using modulesensor::SmbusBox;

constexpr SmbusBox smbus[] = {
    {modulesensor::TimeoutBox, false, "SMBus time-out enabled"},
    {{"chbSALRT", 0x01, "SMBus alert disabled", "SMBus alert enabled"},
     false,
     "SMBus alert enabled"},
};
} // namespace

// Takes only the first four CapabilityBits rows, where SE97B takes all of them.
const modulesensor::ModuleSensorDesign TfrmSE98::Design{
    .formName = "frmSE98",
    .caption = Caption,
    .chip = findChipRow(moduleSensorChips, "SE98A"),
    .autoWriteOn = "On",
    .autoWriteOff = "Off",
    .autoWriteColoured = false,
    .autoWriteBesideAll = false,
    .capability = std::span(modulesensor::CapabilityBits).first(4),
    .smbus = smbus,
    .smbusColoured = true,
    .smbusStartGrayed = true,
    .smbusStartCaption = "SMBus Register",
    .cyclicIdle = "Cyclic Read",
    .configGreenAtStart = true,
};

} // namespace kelmora
