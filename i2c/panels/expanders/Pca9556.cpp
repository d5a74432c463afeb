/*
 * Builds the PCA9556 / PCA9557 window as a four-register panel over eight addresses. It opens on
 * the first address, and the input shows XX and is marked undefined until its first read.
 */
#include "panels/expanders/Pca9556.h"

namespace kelmora {

// A QPointer, so it reads null once the window is gone.
QPointer<TfrmPCA9556> frmPCA9556;

namespace Pca9556 {
std::uint8_t DeviceAddress = 0;
constexpr std::array<const char*, 8> Addresses{"0x30", "0x32", "0x34", "0x36",
                                               "0x38", "0x3A", "0x3C", "0x3E"};
} // namespace Pca9556

namespace {
// Unlike the PCA9554 window, Write All stops at the first failure of any kind, not only at a link
// failure, and readStatusLast is off.
constexpr FourRegisterWindow chip{
    .caption = "PCA9556 / PCA9557 I/O Expanders",
    .chip = findFourRegisterChip("PCA9556"),
    .addresses = Pca9556::Addresses,
    .deviceAddress = &Pca9556::DeviceAddress,
    .createSelectsFirst = true,
    .substitute = Status::HardwareNotDetected,
    .writeAllStop = ChainStop::AtFirstFailure,
    .readStatusLast = false,
    .inputStart = "XX",
    .inputUndefined = true,
};
} // namespace

TfrmPCA9556::TfrmPCA9556(MainFrame* frame) : FourRegisterPanel(frame, chip) {}

} // namespace kelmora
