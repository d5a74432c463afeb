/*
 * Builds the PCA9534 / PCA9538 / PCA9554 / PCA9554A window as a four-register panel that offers
 * the twenty listed addresses and keeps the chosen one in DeviceAddress.
 */
#include "panels/expanders/Pca9554.h"

namespace kelmora {

QPointer<TfrmPCA9554> frmPCA9554;

namespace Pca9554 {
// Zero until the launcher or the address list sets it; the panel reaches it through deviceAddress.
std::uint8_t DeviceAddress = 0;
// Twenty even 8-bit addresses: 0x40 to 0x4E, 0x70 to 0x7E and 0xE0 to 0xE6.
constexpr std::array<const char*, 20> Addresses{
    "0x40", "0x42", "0x44", "0x46", "0x48", "0x4A", "0x4C", "0x4E", "0x70", "0x72",
    "0x74", "0x76", "0x78", "0x7A", "0x7C", "0x7E", "0xE0", "0xE2", "0xE4", "0xE6"};
} // namespace Pca9554

namespace {
constexpr FourRegisterWindow chip{
    .caption = "PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders",
    .chip = findFourRegisterChip("PCA9554"),
    .addresses = Pca9554::Addresses,
    .deviceAddress = &Pca9554::DeviceAddress,
    .substitute = Status::NoHardwareConnected,
    .writeAllStop = ChainStop::AtLinkFailure,
};
} // namespace

TfrmPCA9554::TfrmPCA9554(MainFrame* frame) : FourRegisterPanel(frame, chip) {}

} // namespace kelmora
