#include "panels/expanders/PCA9575.h"

#include "panels/expanders/PCA9574.h"

namespace kelmora {

QPointer<TfrmPCA9575> frmPCA9575;

namespace PCA9575 {
constexpr std::array<const char*, 16> Addresses{"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A",
                                                "0x4C", "0x4E", "0x50", "0x52", "0x54", "0x56",
                                                "0x58", "0x5A", "0x5C", "0x5E"};
} // namespace PCA9575

namespace {
// Pair n: registers 2n (port 0) and 2n + 1 (port 1).
constexpr auto registers = pca957xRegisters("00");

constexpr TaggedWindow chip{
    .caption = "PCA9575  16-bit Level Translating I/O Expander",
    .addresses = PCA9575::Addresses,
    .kind = TaggedWindow::Kind::Pairs,
    .registers = registers,
    .readMasks = false,
    .exitReformats = true,
    .map = pca9575Map,
};
} // namespace

TfrmPCA9575::TfrmPCA9575(MainFrame* frame) : TaggedExpanderPanel(frame, chip) {}

// Closing any window of this kind empties the form variable, also when it names another.
TfrmPCA9575::~TfrmPCA9575() {
    frmPCA9575 = nullptr;
}

} // namespace kelmora
