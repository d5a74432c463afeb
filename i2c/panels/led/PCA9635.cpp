/*
 * Describes the PCA9622/PCA9635 as a layout for the shared PWM driver window: four tab titles,
 * percent readouts, the OUTNE texts, a reset button beside Read All, the sleep and OUTDRV
 * captions, and the export title. It then creates the register device and RegisterImage, a view of
 * the device's first RegisterCount bytes.
 */
#include "panels/led/PCA9635.h"

#include "panels/led/LedDriverBlocks.h"

namespace kelmora {

QPointer<TfrmPCA9635> frmPCA9635;

namespace {
using PwmDriver::Moment;

constexpr const char* tabs[] = {" PWM 0 to 7 ", "PWM 8 to 15", "Group Control", "   LEDOUT   "};
constexpr const char* lowPower = "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>";
constexpr const char* normal = "<FONT color=\"#008000\">Normal mode</FONT>";
// Each entry names a box and the moment its caption is chosen: at start, after Read All, or on a
// click. It also gives the two captions picked between by the box's state.
constexpr PwmDriver::ModeCaption captions[] = {
    {"chbSleep", Moment::Start, lowPower, normal},
    {"chbSleep", Moment::Read, lowPower, normal},
    {"chbOUTDRV", Moment::Click, "Outputs are totem-pole", "Outputs are open-drain"},
};

constexpr PwmDriver::Layout chip{
    .caption = "PCA9622/9635 Sixteen-bit LED drivers",
    .chip = findPwmDriverChip("PCA9635"),
    .tabbed = true,
    .tabTitles = tabs,
    .columnGap = 20,
    .shortLedTexts = true,
    .outneItems = OutneTexts,
    .channelPercentUnit = "%",
    .resetButton = "AdvGlowButton2",
    .resetInTopPanel = true,
    .autoWriteStops = PwmDriver::StopOnChannel | PwmDriver::StopOnGroup,
    .writeAllAsked = 1,
    .captions = captions,
    .exportTitle = "PCA9622/PCA9635 Data File",
};
static_assert(chip.registerCount() == PCA9635::RegisterCount);
} // namespace

namespace PCA9635 {
RegisterDevice Device = PwmDriver::registerDevice(chip);
std::span<std::uint8_t, RegisterCount> RegisterImage{Device.bytes().first<RegisterCount>()};
} // namespace PCA9635

TfrmPCA9635::TfrmPCA9635(MainFrame* frame) : PwmDriverWindow(frame, chip, PCA9635::Device) {}

} // namespace kelmora
