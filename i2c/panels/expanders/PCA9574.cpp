#include "panels/expanders/PCA9574.h"

namespace kelmora {

QPointer<TfrmPCA9574> frmPCA9574;

namespace PCA9574 {
constexpr std::array<const char*, 2> Addresses{"0x40", "0x42"};
} // namespace PCA9574

namespace {
constexpr auto registers = pca957xRegisters("??");

constexpr TaggedWindow chip{
    .caption = "PCA9574  8-bit I/O Expander",
    .addresses = PCA9574::Addresses,
    .kind = TaggedWindow::Kind::Registers,
    .registers = registers,
    .softwareReset = true,
    .map = pca9574Map,
};
} // namespace

TfrmPCA9574::TfrmPCA9574(MainFrame* frame) : TaggedExpanderPanel(frame, chip) {}

// Closing any window of this kind empties the form variable, also when it names another.
TfrmPCA9574::~TfrmPCA9574() {
    frmPCA9574 = nullptr;
}

} // namespace kelmora
