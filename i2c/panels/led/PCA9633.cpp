/*
 * Describes the PCA9632/PCA9633 as a layout for the shared PWM driver window. It creates the
 * unit's register device, a view of its first RegisterCount bytes, named references into that
 * view, and the address variable the window receives by pointer.
 */
#include "panels/led/PCA9633.h"

#include "panels/led/LedDriverBlocks.h"

namespace kelmora {

QPointer<TfrmPCA9633> frmPCA9633;

namespace {

constexpr PwmDriver::Layout chip{
    .caption = "PCA9632 and PCA9633 Four-bit LED dimmer",
    .chip = findPwmDriverChip("PCA9633"),
    .ledOutCaption = true,
    .outneItems = OutneCodes,
    .autoWriteStops = PwmDriver::StopOnChannel | PwmDriver::StopOnGroup,
    .firstChannelThatStops = 3,
    .applyWholeReplyWhateverStatus = true,
    .writeAllAsked = 1,
};
static_assert(chip.registerCount() == PCA9633::RegisterCount);
} // namespace

namespace PCA9633 {
std::uint8_t DeviceAddress = 0;
RegisterDevice Device = PwmDriver::registerDevice(chip);
std::span<std::uint8_t, RegisterCount> Registers{Device.bytes().first<RegisterCount>()};
// Each reference binds once, at static initialization, to the byte at the register's index in the
// map; Registers, defined earlier in this file, is initialized before them.
std::uint8_t& Mode1Register = Registers[std::size_t(chip.at("MODE1"))];
std::uint8_t& Mode2Register = Registers[std::size_t(chip.at("MODE2"))];
std::uint8_t& LedOutRegister = Registers[std::size_t(chip.at("LEDOUT0"))];
} // namespace PCA9633

TfrmPCA9633::TfrmPCA9633(MainFrame* frame)
    : PwmDriverWindow(frame, chip, PCA9633::Device, &PCA9633::DeviceAddress) {}

} // namespace kelmora
