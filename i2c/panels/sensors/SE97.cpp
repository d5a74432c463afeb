/*
 * Supplies the SE97B data that TfrmSE97 hands to ModuleSensorPanel: the boxes of the SMBus
 * register and one ModuleSensorDesign naming the chip row, the captions, the capability boxes and
 * the start texts. frmSE97 points at the newest window.
 */
#include "panels/sensors/SE97.h"

namespace kelmora {

QPointer<TfrmSE97> frmSE97;

namespace {
using modulesensor::BitBox;
using modulesensor::SmbusBox;

// Each row names a box, its bit mask in the SMBus register and its two captions, then a flag and a
// start caption. The masks 0x20, 0x10, 0x08, 0x04 and 0x01 share no bit.
constexpr SmbusBox smbus[] = {
    {modulesensor::TimeoutBox, false, "SMBus time-out enabled"},
    {{"chbSDTO", 0x20, "SMBus time-out during Shutdown enabled",
      "SMBus time-out during Shutdown disabled"},
     true,
     "SMBus time-out during Shutdown enabled"},
    {{"chbEvntSleep", 0x10, "EVENT pin de-asserted", "EVENT pin state is frozen"},
     true,
     "EVENT pin state is frozen"},
    {{"chbIntClear", 0x08, "Interrupt clearing not allowed", "Interrupt clearing allowed"},
     false,
     "Interrupt clearing allowed"},
    {{"chbFlagUpdate", 0x04, "Update flags with new conversion", "Update flags continuously"},
     false,
     "Update flags continuously"},
    {{"chbDisableARA", 0x01, "SMBus ARA is disabled", "SMBus ARA is enabled"},
     true,
     "SMBus ARA is disabled"},
};
} // namespace

// Passes the whole CapabilityBits table, where SE98A takes only its first four rows.
const modulesensor::ModuleSensorDesign TfrmSE97::Design{
    .formName = "frmSE97",
    .caption = Caption,
    .chip = findChipRow(moduleSensorChips, "SE97B"),
    .autoWriteOn = "Automatic Write On",
    .autoWriteOff = "Automatic Write Off",
    .autoWriteColoured = true,
    .autoWriteBesideAll = true,
    .capability = modulesensor::CapabilityBits,
    .smbus = smbus,
    .smbusColoured = false,
    .smbusStartGrayed = false,
    .smbusStartCaption = "SMBus Register = 0x0031",
    .cyclicIdle = "Read Every Second",
    .configGreenAtStart = false,
};

} // namespace kelmora
