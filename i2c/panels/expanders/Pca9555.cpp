/*
 * Describes the PCA9535 / PCA9555 / PCA9539 window as data for the register-rows panel. There are
 * four groups of two rows, one row per register, and each group is read, and written where it can
 * be, as a pair that starts at its even register. The constructor passes the design to
 * RegisterRowsPanel and then exposes the Auto Write box and two input fields under public names.
 * Read All moves all four pairs, and Write All moves the three writable ones.
 */
#include "panels/expanders/Pca9555.h"

#include "devices/maps/FourRegisterMaps.h"

namespace kelmora {

// Null when no window is open, since a QPointer clears itself when its object is destroyed.
QPointer<TfrmPCA9555> frmPCA9555;

namespace Pca9555 {
// The selected address, zero until the launcher or the address list sets it.
std::uint8_t DeviceAddress = 0;
constexpr std::array<const char*, 12> Addresses{"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A",
                                                "0x4C", "0x4E", "0xE8", "0xEA", "0xEC", "0xEE"};
} // namespace Pca9555

namespace {
using C = HexByteEdit::Completion;

// Port 1 above port 0. The input fields open with a text of their own, not the map's power-on
// value: an input register follows its pins.
constexpr RowSpec inputs[] = {
    {.reg = 1,
     .field = "edtRegister1",
     .start = "FF",
     .completion = C::None,
     .fieldReadOnly = true,
     .title = "Port 1",
     .writes = false},
    {.reg = 0,
     .field = "edtRegister0",
     .start = "FF",
     .completion = C::None,
     .fieldReadOnly = true,
     .title = "Port 0",
     .writes = false},
};
// Each group lists its odd register first, so in every group row 0 is port 1. Field names carry
// the port number, while box, panel and button names carry the register number.
constexpr RowSpec outputs[] = {
    {.reg = 3,
     .field = "edtRegister3",
     .boxes = "chbReg3%1",
     .panel = "pnlReg3",
     .legend = "3.7 3.6 3.5 3.4 3.3 3.2 3.1 3.0",
     .read = "btnRead3",
     .write = "btnWrite3"},
    {.reg = 2,
     .field = "edtRegister2",
     .boxes = "chbReg2%1",
     .panel = "pnlReg2",
     .legend = "2.7 2.6 2.5 2.4 2.3 2.2 2.1 2.0",
     .read = "btnRead2",
     .write = "btnWrite2"},
};
// edtPolarity1 belongs to register 5 and edtPolarity0 to register 4: the number in a field name is
// the port, not the register.
constexpr RowSpec polarities[] = {
    {.reg = 5,
     .field = "edtPolarity1",
     .boxes = "chb5%1",
     .panel = "pnlReg5",
     .legend = "5.7 5.6 5.5 5.4 5.3 5.2 5.1 5.0",
     .read = "btnRead5",
     .write = "btnWrite5"},
    {.reg = 4,
     .field = "edtPolarity0",
     .boxes = "chb4%1",
     .panel = "pnlReg4",
     .legend = "4.7 4.6 4.5 4.4 4.3 4.2 4.1 4.0",
     .read = "btnRead4",
     .write = "btnWrite4"},
};
constexpr RowSpec configurations[] = {
    {.reg = 7,
     .field = "edtConfig1",
     .boxes = "chb7%1",
     .panel = "pnlReg7",
     .legend = "7.7 7.6 7.5 7.4 7.3 7.2 7.1 7.0",
     .read = "btnRead7",
     .write = "btnWrite7"},
    {.reg = 6,
     .field = "edtConfig0",
     .boxes = "chb6%1",
     .panel = "pnlReg6",
     .legend = "6.7 6.6 6.5 6.4 6.3 6.2 6.1 6.0",
     .read = "btnRead6",
     .write = "btnWrite6"},
};

// A run of two registers from an even one: pair(4) gives {4, 2}, which is registers 4 and 5 in one
// transfer.
constexpr RegisterTransfer pair(std::uint8_t even) {
    return {{even, 2}};
}

// The input group has only a read button, so registers 0 and 1 are never written from here. Each
// other group has a read button and a write button over the same pair. The checked and unchecked
// words name what a set or a clear bit means for that kind of register.
constexpr GroupSpec groups[] = {
    {.caption = "Input (Registers 1 and 0)",
     .rows = inputs,
     .read = "btnInputRead",
     .readTransfer = pair(0),
     .readCaption = "Read Inputs"},
    {.caption = "Registers 3 and 2",
     .label = "Output",
     .rows = outputs,
     .checked = "High",
     .unchecked = "Low",
     .read = "btnRead23",
     .readTransfer = pair(2),
     .readCaption = "Read Reg 2/3",
     .write = "btnWrite23",
     .writeTransfer = pair(2),
     .writeCaption = "Write Reg 2/3"},
    {.caption = "Registers 5 and 4",
     .label = "Polarity",
     .rows = polarities,
     .checked = "Inverted",
     .unchecked = "Not Inverted",
     .read = "btnRead45",
     .readTransfer = pair(4),
     .readCaption = "Read Reg 4/5",
     .write = "btnWrite45",
     .writeTransfer = pair(4),
     .writeCaption = "Write Reg 4/5"},
    {.caption = "Registers 7 and 6",
     .label = "Configuration",
     .rows = configurations,
     .checked = "Input",
     .unchecked = "Output",
     .read = "btnRead67",
     .readTransfer = pair(6),
     .readCaption = "Read Reg 6/7",
     .write = "btnWrite67",
     .writeTransfer = pair(6),
     .writeCaption = "Write Reg 6/7"},
};

// Read All includes the input pair. Write All leaves it out, since the input rows have writes set
// to false.
constexpr RegisterTransfer readAll[] = {pair(0), pair(2), pair(4), pair(6)};
constexpr RegisterTransfer writeAll[] = {pair(2), pair(4), pair(6)};

// The launcher selects the address, because selectsFirst is off. A failed write leaves Auto Write
// on. Read All and Write All show their status once, and Read All suspends Auto Write so that the
// values it reads are not written back. Reads and writes each get their own substitute status. The
// fields that have no start text open at the PCA9555 entry's power-on values.
constexpr RegisterRowsWindow design{
    .caption = "PCA9535/PCA9555/PCA9539 16-bit I/O Expander",
    .groups = groups,
    .addresses = Pca9555::Addresses,
    .deviceAddress = &Pca9555::DeviceAddress,
    .autoWriteName = "chbAutoWrite",
    .selectsFirst = false,
    .openMaximized = false,
    .readSubstitute = Status::NoHardwareConnected,
    .writeSubstitute = Status::HardwareNotDetected,
    .failedWriteSwitchesOff = false,
    .statusOnce = true,
    .writeAllStop = ChainStop::AtLinkFailure,
    .readAllSuspendsAutoWrite = true,
    .readAll = readAll,
    .writeAll = writeAll,
    .registers = findFourRegisterChip("PCA9555")->registers,
};
} // namespace

// The base builds every group from the design. The public pointers are only filled in after it has
// finished.
TfrmPCA9555::TfrmPCA9555(MainFrame* frame) : RegisterRowsPanel(frame, design) {
    chbAutoWrite = autoWrite;
    edtRegister0 = field(0);
    edtRegister1 = field(1);
}

} // namespace kelmora
