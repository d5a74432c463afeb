/*
 * Describes the PCA9624/PCA9634 as a layout for the shared PWM driver window. It creates the
 * unit's register device, a view of its first RegisterCount bytes, and named references to MODE1,
 * MODE2, LEDOUT0 and LEDOUT1 within that view.
 */
#include "panels/led/PCA9634.h"

#include "panels/led/LedDriverBlocks.h"

namespace kelmora {

QPointer<TfrmPCA9634> frmPCA9634;

namespace {

constexpr PwmDriver::Layout chip{
    .caption = "PCA9624/9634 Eight-bit LED drivers",
    .chip = findPwmDriverChip("PCA9634"),
    .outneItems = OutneTexts,
    .autoWriteStops = PwmDriver::StopOnChannel | PwmDriver::StopOnGroup,
    .exportTitle = "PCA9624/PCA9634 Data File",
};
static_assert(chip.registerCount() == PCA9634::RegisterCount);
} // namespace

namespace PCA9634 {
RegisterDevice Device = PwmDriver::registerDevice(chip);
std::span<std::uint8_t, RegisterCount> Registers{Device.bytes().first<RegisterCount>()};
// chip.at gives the register's index in the map; each reference binds once at static
// initialization, after Registers defined above it.
std::uint8_t& Mode1Register = Registers[std::size_t(chip.at("MODE1"))];
std::uint8_t& Mode2Register = Registers[std::size_t(chip.at("MODE2"))];
std::uint8_t& LedOut0Register = Registers[std::size_t(chip.at("LEDOUT0"))];
std::uint8_t& LedOut1Register = Registers[std::size_t(chip.at("LEDOUT1"))];
} // namespace PCA9634

TfrmPCA9634::TfrmPCA9634(MainFrame* frame) : PwmDriverWindow(frame, chip, PCA9634::Device) {}

} // namespace kelmora
