/*
 * Describes the PCAL6408A / PCAL9538 / PCAL9554 window as data for the register-rows panel. The
 * classic registers 0h to 3h sit on the first page, and the Agile I/O registers 40h to 4Fh sit on
 * two more, so the window fits the frame. Each group holds one register, except the drive-strength
 * group, which shows registers 40h and 41h as two-bit choice lists and moves them together. The
 * input and interrupt-status registers are only read. Read All and Write All go one register at a
 * time, and fields without a start text open at the PCAL9538 map's power-on values.
 */
#include "panels/expanders/Pcal9538a.h"

#include "devices/maps/AgileExpanderMaps.h"
namespace kelmora {

// Null while no window exists, because a QPointer clears itself when the window is destroyed.
QPointer<TfrmPCAL9538A> frmPCAL9538A;

namespace Pcal9538a {
// Zero until the launcher or the address list sets it; the panel reads and writes it through
// deviceAddress.
std::uint8_t DeviceAddress = 0;
// Four even 8-bit addresses, 0xE0 to 0xE6.
constexpr std::array<const char*, 4> Addresses{"0xE0", "0xE2", "0xE4", "0xE6"};
} // namespace Pcal9538a

namespace {
using C = HexByteEdit::Completion;

// The items shared by every drive-strength list, four of them, one for each value a two-bit field
// can hold.
constexpr const char* strengths[] = {"0.25", "0.50", "0.75", "1.00"};
// Register 40h's lists take their names and labels from these patterns, numbered from the default
// base, with tag tying them to register 40h.
constexpr TwoBitChoiceLayout drive0{
    .namePattern = "cmbCC%1", .labelPattern = "CC%1", .items = strengths, .tag = 0x40};
// Register 41h's lists start numbering at 4 through nameBase and labelBase, so their names never
// clash with register 40h's lists in the same window.
constexpr TwoBitChoiceLayout drive1{.namePattern = "cmbCC%1",
                                    .labelPattern = "CC%1",
                                    .nameBase = 4,
                                    .labelBase = 4,
                                    .items = strengths,
                                    .tag = 0x41};
// Both drive-strength registers, as the group's buttons and Auto Write move them.
constexpr RegisterTransfer bothDrives{{0x40, 1}, {0x41, 1}};

// The input fields open with a text of their own, not the map's power-on value: an input
// register follows its pins.
constexpr RowSpec input[] = {{.reg = 0x00,
                              .field = "edtRead",
                              .start = "",
                              .completion = C::None,
                              .fieldReadOnly = true,
                              .boxes = "chbReg0%1",
                              .legend = "I7 I6 I5 I4 I3 I2 I1 I0",
                              .boxesReadOnly = true,
                              .boxStart = BoxStart::Undefined,
                              .writes = false}};
// Output, polarity and configuration use the defaults for every flag they leave out, which makes
// them writable rows with eight boxes each.
constexpr RowSpec output[] = {
    {.reg = 0x01, .field = "edtOutput", .boxes = "chbReg1%1", .legend = "O7 O6 O5 O4 O3 O2 O1 O0"}};
constexpr RowSpec polarity[] = {{.reg = 0x02,
                                 .field = "edtPolarity",
                                 .boxes = "chbReg2%1",
                                 .legend = "N7 N6 N5 N4 N3 N2 N1 N0"}};
constexpr RowSpec config[] = {
    {.reg = 0x03, .field = "edtConfig", .boxes = "chbReg3%1", .legend = "C7 C6 C5 C4 C3 C2 C1 C0"}};
// Both rows show their byte as choice lists instead of boxes. A change in either one writes both
// 40h and 41h under Auto Write, because each row's autoWrite is bothDrives.
constexpr RowSpec drive[] = {
    {.reg = 0x40, .field = "edtCC0", .choices = &drive0, .autoWrite = bothDrives},
    {.reg = 0x41, .field = "edtCC1", .choices = &drive1, .autoWrite = bothDrives}};
// The latch, pull-enable, pull-select and mask rows are single writable registers with eight boxes
// each.
constexpr RowSpec latch[] = {
    {.reg = 0x42, .field = "edt42", .boxes = "chbL%1", .legend = "L7 L6 L5 L4 L3 L2 L1 L0"}};
constexpr RowSpec pullEnable[] = {{.reg = 0x43,
                                   .field = "edt43",
                                   .boxes = "chbPE%1",
                                   .legend = "PE7 PE6 PE5 PE4 PE3 PE2 PE1 PE0"}};
constexpr RowSpec pullSelect[] = {{.reg = 0x44,
                                   .field = "edt44",
                                   .boxes = "chbPUD%1",
                                   .legend = "PUD7 PUD6 PUD5 PUD4 PUD3 PUD2 PUD1 PUD0"}};
constexpr RowSpec mask[] = {
    {.reg = 0x45, .field = "edt45", .boxes = "chbM%1", .legend = "M7 M6 M5 M4 M3 M2 M1 M0"}};
// Interrupt status is only read: its field and boxes are read-only and writes is false. Unlike the
// input row, it has no start text or undefined boxes of its own.
constexpr RowSpec status[] = {{.reg = 0x46,
                               .field = "edt46",
                               .completion = C::None,
                               .fieldReadOnly = true,
                               .boxes = "chbS%1",
                               .legend = "S7 S6 S5 S4 S3 S2 S1 S0",
                               .boxesReadOnly = true,
                               .writes = false}};
// Only one box is shown for register 4Fh, because bits is 1, and its legend names ODEN0 only.
constexpr RowSpec outputConfig[] = {
    {.reg = 0x4F, .field = "edt4F", .boxes = "chbODEN%1", .legend = "ODEN0", .bits = 1}};

// A run of a single register: one(0x45) gives {0x45, 1}.
constexpr RegisterTransfer one(std::uint8_t reg) {
    return {{reg, 1}};
}

// Groups without a page go on the first page, and page 1 or 2 picks one of the later tabs in
// pages. The drive group's Read suspends Auto Write, so both drive bytes come in without being
// written back. The input and status groups have no write button.
constexpr GroupSpec groups[] = {
    {.caption = "Register 0h",
     .label = "Input",
     .rows = input,
     .checked = "High",
     .unchecked = "Low",
     .read = "btnReg0Read",
     .readTransfer = one(0x00)},
    {.caption = "Register 1h",
     .label = "Output",
     .rows = output,
     .checked = "High",
     .unchecked = "Low",
     .read = "btnReg1Read",
     .readTransfer = one(0x01),
     .write = "btnReg1Write",
     .writeTransfer = one(0x01)},
    {.caption = "Register 2h",
     .label = "Polarity",
     .rows = polarity,
     .checked = "Inverted",
     .unchecked = "Not Inverted",
     .read = "btnReg2Read",
     .readTransfer = one(0x02),
     .write = "btnReg2Write",
     .writeTransfer = one(0x02)},
    {.caption = "Register 3h",
     .label = "Configuration",
     .rows = config,
     .checked = "Input",
     .unchecked = "Output",
     .read = "btnReg3Read",
     .readTransfer = one(0x03),
     .write = "btnReg3Write",
     .writeTransfer = one(0x03)},
    {.caption = "Register 40h",
     .label = "Output Drive Strength",
     .rows = drive,
     .read = "btnReg40Read",
     .readTransfer = bothDrives,
     .readSuspendsAutoWrite = true,
     .write = "btnReg40Write",
     .writeTransfer = bothDrives,
     .page = 1},
    {.caption = "Register 42h",
     .label = "Input Latch",
     .rows = latch,
     .checked = "Latched",
     .unchecked = "Not Latched",
     .read = "btnReg42Read",
     .readTransfer = one(0x42),
     .write = "btnReg42Write",
     .writeTransfer = one(0x42),
     .page = 1},
    {.caption = "Register 43h",
     .label = "PU/PD Enable",
     .rows = pullEnable,
     .checked = "Enabled",
     .unchecked = "Disabled",
     .read = "btnReg43Read",
     .readTransfer = one(0x43),
     .write = "btnReg43Write",
     .writeTransfer = one(0x43),
     .page = 1},
    {.caption = "Register 44h",
     .label = "PU/PD Select",
     .rows = pullSelect,
     .checked = "Pull-up",
     .unchecked = "Pull-down",
     .read = "btnReg44Read",
     .readTransfer = one(0x44),
     .write = "btnReg44Write",
     .writeTransfer = one(0x44),
     .page = 1},
    {.caption = "Register 45h",
     .label = "Int. Mask",
     .rows = mask,
     .checked = "Masked",
     .unchecked = "Unmasked",
     .read = "btnReg45Read",
     .readTransfer = one(0x45),
     .write = "btnReg45Write",
     .writeTransfer = one(0x45),
     .page = 2},
    {.caption = "Register 46",
     .label = "Int. Status",
     .rows = status,
     .checked = "Int.",
     .unchecked = "No Int.",
     .read = "btnReg46Read",
     .readTransfer = one(0x46),
     .page = 2},
    {.caption = "Register 4Fh",
     .label = "Output Configuration",
     .rows = outputConfig,
     .checked = "Open-Drain",
     .unchecked = "Push-pull",
     .read = "btnReg4FRead",
     .readTransfer = one(0x4F),
     .write = "btnReg4FWrite",
     .writeTransfer = one(0x4F),
     .page = 2},
};

// Twelve single-register reads in map order, including the input and interrupt-status registers.
// The two drive registers are read separately here, not through bothDrives.
constexpr RegisterTransfer readAll[] = {one(0x00), one(0x01), one(0x02), one(0x03),
                                        one(0x40), one(0x41), one(0x42), one(0x43),
                                        one(0x44), one(0x45), one(0x46), one(0x4F)};
// The same list without the two read-only registers, 0x00 and 0x46, so it holds ten writes.
constexpr RegisterTransfer writeAll[] = {one(0x01), one(0x02), one(0x03), one(0x40), one(0x41),
                                         one(0x42), one(0x43), one(0x44), one(0x45), one(0x4F)};

// The classic registers and the Agile I/O ones on pages, so that the window fits the frame.
constexpr const char* pages[] = {"Registers 0h-3h", "Registers 40h-44h", "Registers 45h-4Fh"};

// Most of the flags the PCA9555 design sets are left unset here. Only Read All suspending Auto
// Write is set, and the Auto Write box is named chbAuto. The pages list splits the groups across
// three tabs.
constexpr RegisterRowsWindow design{
    .caption = "PCAL6408A/PCAL9538/PCAL9554 8-bit Low Voltage I/O Expander",
    .groups = groups,
    .pages = pages,
    .addresses = Pcal9538a::Addresses,
    .deviceAddress = &Pcal9538a::DeviceAddress,
    .autoWriteName = "chbAuto",
    .readAllSuspendsAutoWrite = true,
    .readAll = readAll,
    .writeAll = writeAll,
    .registers = findAgileExpanderChip("PCAL9538")->registers,
};
} // namespace

// All layout and behaviour come from design; this class adds no members of its own.
TfrmPCAL9538A::TfrmPCAL9538A(MainFrame* frame) : RegisterRowsPanel(frame, design) {}

} // namespace kelmora
