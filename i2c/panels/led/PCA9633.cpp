#include "panels/led/PCA9633.h"

#include "panels/led/LedDriverBlocks.h"

namespace kelmora {

namespace PCA9633 {
std::uint8_t DeviceAddress = 0;
std::array<std::uint8_t, RegisterCount> Registers{};
std::uint8_t& Mode1Register = Registers[0x00];
std::uint8_t& Mode2Register = Registers[0x01];
std::uint8_t& LedOutRegister = Registers[0x08];
} // namespace PCA9633

QPointer<TfrmPCA9633> frmPCA9633;

namespace {

constexpr PwmDriver::Layout chip{
    .caption = "PCA9632 and PCA9633 Four-bit LED dimmer",
    .channels = 4,
    .ledOutCaption = true,
    .outneItems = OutneCodes,
    .autoWriteStops = PwmDriver::StopOnChannel | PwmDriver::StopOnGroup,
    .firstChannelThatStops = 3,
    .applyWholeReplyWhateverStatus = true,
};
static_assert(chip.registerCount() == PCA9633::RegisterCount);
} // namespace

TfrmPCA9633::TfrmPCA9633(MainFrame* frame)
    : PwmDriverWindow(frame, chip, PCA9633::Registers, &PCA9633::DeviceAddress) {}

} // namespace kelmora
