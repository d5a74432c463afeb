#include "panels/led/PCA9626.h"

namespace kelmora {

namespace PCA9626 {
std::array<std::uint8_t, RegisterCount> Registers{};
} // namespace PCA9626

QPointer<TfrmPCA9626> frmPCA9626;

namespace {
constexpr const char* tabs[] = {"PWM 0 to 7", "PWM 8 to 15", "PWM 16 to 23", "Group/Chase Control",
                                "LEDOUT"};

constexpr PwmDriver::Layout chip{
    .caption = "PCA9626 24-bit LED driver",
    .channels = 24,
    .chase = true,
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
    .modesFromBoxes = true,
    .exportTitle = "PCA9626 Data File",
};
static_assert(chip.registerCount() == PCA9626::RegisterCount);
} // namespace

TfrmPCA9626::TfrmPCA9626(MainFrame* frame) : PwmDriverWindow(frame, chip, PCA9626::Registers) {}

} // namespace kelmora
