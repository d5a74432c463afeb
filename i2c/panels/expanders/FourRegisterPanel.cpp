/*
 * Turns a FourRegisterWindow's data into the register-rows tables of a four-register window, then
 * builds the panel from them. FourRegisterTables fills a legend, a row, a group and the Read All /
 * Write All transfer lists for registers 0 to 3. It then builds a RegisterRowsWindow whose spans
 * and pointers refer into those arrays. The private constructor receives the tables already built,
 * so RegisterRowsPanel can read their design, and then keeps them in tables_. Afterwards the panel
 * takes its auto-write box and four fields from what the base built.
 */
#include "panels/expanders/FourRegisterPanel.h"

namespace kelmora {

namespace {
// Captions and widget names of one register's group; `write` is null for register 0, which gets no
// Write button, and `legendLetter` starts each box caption.
struct RegisterLook {
    const char* group;
    const char* label;
    const char* field;
    const char* boxes;
    const char* read;
    const char* write;
    const char* checked;
    const char* unchecked;
    char legendLetter;
};
// Indexed by register number: 0 input, 1 output, 2 polarity, 3 configuration.
constexpr RegisterLook looks[4] = {
    {"Register 0", "Input", "edtRead", "chbReg0%1", "btnReg0Read", nullptr, "High", "Low", 'I'},
    {"Register 1", "Output", "edtOutput", "chbReg1%1", "btnReg1Read", "btnReg1Write", "High", "Low",
     'O'},
    {"Register 2", "Polarity", "edtPolarity", "chbReg2%1", "btnReg2Read", "btnReg2Write",
     "Inverted", "Not Inverted", 'N'},
    {"Register 3", "Configuration", "edtConfig", "chbReg3%1", "btnReg3Read", "btnReg3Write",
     "Input", "Output", 'C'},
};
} // namespace

FourRegisterTables::FourRegisterTables(const FourRegisterWindow& chip) {
    for (std::size_t reg = 0; reg < 4; ++reg) {
        const RegisterLook& look = looks[reg];
        QByteArray& legend = legends_[reg];
        // Builds the legend from the top bit down with no trailing space; for 8 bits, register 1
        // gives "O7 O6 O5 O4 O3 O2 O1 O0".
        for (int bit = chip.bits - 1; bit >= 0; --bit)
            legend += look.legendLetter + QByteArray::number(bit) + (bit ? " " : "");
        // Only register 0 is input: its field and boxes are read-only, it has no completion and
        // takes the chip's start text, and it is never written or put in Write All.
        const bool input = reg == 0;
        const auto r = static_cast<std::uint8_t>(reg);
        // `.legend` points into legends_[reg], which this object owns, so the row stays valid
        // while the tables live.
        rows_[reg] = RowSpec{
            .reg = r,
            .field = look.field,
            .start = input ? chip.inputStart : nullptr,
            .completion = input ? HexByteEdit::Completion::None : HexByteEdit::Completion::PadTwo,
            .fieldReadOnly = input,
            .boxes = look.boxes,
            .legend = legend.constData(),
            .bits = chip.bits,
            .boxesReadOnly = input,
            .boxStart = input && chip.inputUndefined ? BoxStart::Undefined : BoxStart::FromField,
            .undefinedCaption = "Undefined",
            .keepsValue = input,
            .writes = !input,
            .read = look.read,
            .write = look.write,
        };
        // Each group holds exactly one row, a one-element span on rows_[reg].
        groups_[reg] = GroupSpec{.caption = look.group,
                                 .label = look.label,
                                 .rows = std::span<const RowSpec>(&rows_[reg], 1),
                                 .checked = look.checked,
                                 .unchecked = look.unchecked};
        // Read All reads all four registers, one byte each; Write All skips register 0, so
        // registers 1, 2 and 3 fill slots 0, 1 and 2.
        readAll_[reg] = {{r, 1}};
        if (!input)
            writeAll_[reg - 1] = {{r, 1}};
    }
    // The design's groups, readAll and writeAll spans refer to this object's arrays; a fixed
    // address is given only when the address list is empty.
    design_ = RegisterRowsWindow{
        .caption = chip.caption,
        .groups = groups_,
        .addressGroup = true,
        .addresses = chip.addresses,
        .deviceAddress = chip.deviceAddress,
        .fixedAddress = chip.addresses.empty() ? chip.fixedAddress : nullptr,
        .autoWriteName = "chbAuto",
        .selectsFirst = chip.createSelectsFirst,
        .openMaximized = false,
        .readSubstitute = chip.substitute,
        .writeSubstitute = chip.substitute,
        .failedWriteSwitchesOff = false,
        .statusOnce = chip.readStatusLast,
        .writeAllStop = chip.writeAllStop,
        .readAllSuspendsAutoWrite = true,
        .readAll = readAll_,
        .writeAll = writeAll_,
        .registers = chip.chip->registers,
    };
}

FourRegisterPanel::FourRegisterPanel(MainFrame* frame, const FourRegisterWindow& chip)
    : FourRegisterPanel(frame, std::make_unique<FourRegisterTables>(chip)) {}

// The base reads tables->design_ while the parameter still owns the tables; only afterwards are
// they moved into tables_, which keeps them alive for the panel.
FourRegisterPanel::FourRegisterPanel(MainFrame* frame, std::unique_ptr<FourRegisterTables> tables)
    : RegisterRowsPanel(frame, tables->design_), tables_(std::move(tables)) {
    chbAuto = autoWrite;
    // Fields 0 to 3 are the rows in group order: input, output, polarity, configuration.
    edtRead = field(0);
    edtOutput = field(1);
    edtPolarity = field(2);
    edtConfig = field(3);
}

} // namespace kelmora
