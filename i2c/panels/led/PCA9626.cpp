/*
 * Describes the PCA9626 as a constant layout for the shared PWM driver window: tab titles,
 * spacing, the reset button beside Read All, which control groups stop Auto Write, mode bytes
 * built from the boxes, and the export title. The register device is made from that layout, and
 * Registers views its first RegisterCount bytes.
 */
#include "panels/led/PCA9626.h"

namespace kelmora {

QPointer<TfrmPCA9626> frmPCA9626;

namespace {
constexpr const char* tabs[] = {"PWM 0 to 7", "PWM 8 to 15", "PWM 16 to 23", "Group/Chase Control",
                                "LEDOUT"};

constexpr PwmDriver::Layout chip{
    .caption = "PCA9626 24-bit LED driver",
    .chip = findPwmDriverChip("PCA9626"),
    .tabbed = true,
    .tabTitles = tabs,
    .columnGap = 28,
    .shortLedTexts = true,
    .channelPercentUnit = "%",
    .resetButton = "btnReset",
    .resetInTopPanel = true,
    .autoWriteStops = PwmDriver::StopOnMode | PwmDriver::StopOnChannel | PwmDriver::StopOnGroup |
                      PwmDriver::StopOnChase | PwmDriver::StopOnLedOut |
                      PwmDriver::StopOnSubAddress,
    .writeAllAsked = 1,
    .modesFromBoxes = true,
    .exportTitle = "PCA9626 Data File",
};
// Stops the build if the layout and the header's RegisterCount ever disagree, since Registers
// takes exactly that many bytes of the device.
static_assert(chip.registerCount() == PCA9626::RegisterCount);
} // namespace

namespace PCA9626 {
RegisterDevice Device = PwmDriver::registerDevice(chip);
std::span<std::uint8_t, RegisterCount> Registers{Device.bytes().first<RegisterCount>()};
} // namespace PCA9626

TfrmPCA9626::TfrmPCA9626(MainFrame* frame) : PwmDriverWindow(frame, chip, PCA9626::Device) {}

} // namespace kelmora
