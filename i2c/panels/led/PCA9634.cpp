#include "panels/led/PCA9634.h"

#include "panels/led/LedDriverBlocks.h"

namespace kelmora {

namespace PCA9634 {
std::array<std::uint8_t, RegisterCount> Registers{};
std::uint8_t& Mode1Register = Registers[0x00];
std::uint8_t& Mode2Register = Registers[0x01];
std::uint8_t& LedOut0Register = Registers[0x0C];
std::uint8_t& LedOut1Register = Registers[0x0D];
} // namespace PCA9634

QPointer<TfrmPCA9634> frmPCA9634;

namespace {

constexpr PwmDriver::Layout chip{
    .caption = "PCA9624/9634 Eight-bit LED drivers",
    .channels = 8,
    .outneItems = OutneTexts,
    .autoWriteStops = PwmDriver::StopOnChannel | PwmDriver::StopOnGroup,
    .exportTitle = "PCA9624/PCA9634 Data File",
};
static_assert(chip.registerCount() == PCA9634::RegisterCount);
} // namespace

TfrmPCA9634::TfrmPCA9634(MainFrame* frame) : PwmDriverWindow(frame, chip, PCA9634::Registers) {}

} // namespace kelmora
