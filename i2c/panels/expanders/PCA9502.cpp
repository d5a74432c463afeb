#include "panels/expanders/PCA9502.h"

namespace kelmora {

QPointer<TfrmPCA9502> frmPCA9502;

namespace PCA9502 {
constexpr std::array<const char*, 16> Addresses{"0x90", "0x92", "0x94", "0x96", "0x98", "0x9A",
                                                "0x9C", "0x9E", "0xA0", "0xA2", "0xA4", "0xA6",
                                                "0xA8", "0xAA", "0xAC", "0xAE"};
} // namespace PCA9502

namespace {
// The chip's register number x 8 is the sub-address.
constexpr TaggedRegister registers[] = {
    {.tag = 0x50, .group = "IO Direction", .label = "IO Direction", .prefix = "IODir"},
    {.tag = 0x58, .group = "I/O State", .label = "I/O State", .prefix = "State", .pinState = true},
    {.tag = 0x60, .group = "Interrupt Enable", .label = "Interrupt Enable", .prefix = "Int"},
    {.tag = 0x70,
     .group = "I/O Control",
     .label = "I/O Control",
     .prefix = "",
     .legend = "reserved reserved reserved reserved SReset reserved reserved IOLatch",
     .mask = 0x09},
};

constexpr TaggedWindow chip{
    .caption = "PCA9502  8-bit I/O Expander",
    .addresses = PCA9502::Addresses,
    .kind = TaggedWindow::Kind::Gpio,
    .registers = registers,
    .readWritesBack = true,
    .exitReformats = true,
    .map = pca9502::Map,
};
} // namespace

TfrmPCA9502::TfrmPCA9502(MainFrame* frame) : TaggedExpanderPanel(frame, chip) {}

// Closing any window of this kind empties the form variable, also when it names another.
TfrmPCA9502::~TfrmPCA9502() {
    frmPCA9502 = nullptr;
}

} // namespace kelmora
