#include "panels/expanders/PCA9671.h"

#include "panels/expanders/PCA9670.h"

namespace kelmora {

QPointer<TfrmPCA9671> frmPCA9671;

namespace PCA9671 {
// The same 64 addresses as the 8-bit parts.
const std::array<const char*, 64> PCA9671Addresses = PCA9670::PCA9670Addresses;
// The first entry is 0x20, as the parts' address table has it.
constexpr std::array<const char*, 16> PCA9673Addresses{
    "0x20", "0x2A", "0x2C", "0x2E", "0x38", "0x3A", "0x3C", "0x3E", //
    "0x48", "0x4A", "0x4C", "0x4E", "0x58", "0x5A", "0x5C", "0x5E"};
const std::array<const char*, 8> PCF8575Addresses = PCA9670::PCF8574Addresses;
} // namespace PCA9671

TfrmPCA9671::TfrmPCA9671(MainFrame* frame) : PortExpanderPanel(frame, 2) {}

TfrmPCA9671::~TfrmPCA9671() {
    frmPCA9671 = nullptr;
}

} // namespace kelmora
