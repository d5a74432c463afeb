/*
 * Builds a group box of SPI opcode edits, each taking two characters that are forced to upper
 * case, with Write and Read buttons that send instructions through the frame's link. Every action
 * first parses all of its edits with parseHexOrComplain, and any failure stops it before a byte is
 * sent. opcodes() gives callers the read opcode, or the write and write-enable opcodes, for a
 * memory access. The Bulk Erase row exists only when the constructor asks for it.
 */
#include "tools/InstructionSet.h"

#include "link/SpiRoutines.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace pardune {

namespace {

// A null or empty hint gives no tooltip. textEdited fires only on typing, not on setText, so the
// upper-casing cannot call itself again. The cursor is restored because setText moves it to the
// end.
QLineEdit* opcodeEdit(const char* name, const char* text, const char* hint, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    limitTyping(edit, {.characters = 2});
    edit->setFixedWidth(32);
    if (hint && *hint)
        edit->setToolTip(QString::fromUtf8(hint));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace

// Default opcodes: WREN 06, WRDI 04, RDSR 05, WRSR 01, Read 03, Write 02, Bulk Erase C7.
InstructionSet::InstructionSet(MainFrame* frame, bool bulkErase, const InstructionSetHints& hints,
                               QWidget* parent)
    : QGroupBox(parent), frame_(frame) {
    setObjectName(QStringLiteral("grpInstructionSet"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 6, 4, 6);
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Instruction Set"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Opcode"), this), 0, 1);
    int row = 1;
    // Adds the label, the edit and, when asked, a button in column 2, then advances the row; the
    // RDSR result and the WRSR data are then placed in column 3 of the row just added.
    auto line = [&](const char* label, QLineEdit* edit, QPushButton** button, const char* name,
                    const char* caption, void (InstructionSet::*slot)(), const char* hint) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(edit, row, 1);
        if (button) {
            *button = new QPushButton(QString::fromUtf8(caption), this);
            (*button)->setObjectName(QString::fromLatin1(name));
            if (hint && *hint)
                (*button)->setToolTip(QString::fromUtf8(hint));
            connect(*button, &QPushButton::clicked, this, slot);
            grid->addWidget(*button, row, 2);
        }
        ++row;
    };
    edtWREN = opcodeEdit("edtWREN", "06", "Set Write Enable Latch", this);
    edtWRDI = opcodeEdit("edtWRDI", "04", hints.wrdi, this);
    edtRDSR = opcodeEdit("edtRDSR", "05", "Read Status Register", this);
    edtWRSR = opcodeEdit("edtWRSR", "01", "Write Status Register", this);
    edtReadOpCode = opcodeEdit("edtReadOpCode", "03", hints.read, this);
    edtWriteOpCode = opcodeEdit("edtWriteOpCode", "02", hints.write, this);
    edtWRSRdata = opcodeEdit("edtWRSRdata", "00", "", this);
    edtRDSR_Data = opcodeEdit("edtRDSR_Data", "00", "", this);
    edtRDSR_Data->setReadOnly(true);
    line("WREN", edtWREN, &btnWriteWREN, "btnWriteWREN", "Write",
         &InstructionSet::btnWriteWRENClick, nullptr);
    line("WRDI", edtWRDI, &btnWriteWRDI, "btnWriteWRDI", "Write",
         &InstructionSet::btnWriteWRDIClick, nullptr);
    line("RDSR", edtRDSR, &btnReadRDSR, "btnReadRDSR", "Read", &InstructionSet::btnReadRDSRClick,
         nullptr);
    grid->addWidget(edtRDSR_Data, row - 1, 3);
    line("WRSR", edtWRSR, &btnWriteWRSR, "btnWriteWRSR", "Write",
         &InstructionSet::btnWriteWRSRClick, nullptr);
    grid->addWidget(edtWRSRdata, row - 1, 3);
    line("Read", edtReadOpCode, nullptr, nullptr, nullptr, nullptr, nullptr);
    line("Write", edtWriteOpCode, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (bulkErase) {
        edtBE = opcodeEdit("edtBE", "C7", hints.bulkEraseEdit, this);
        line("Bulk Erase", edtBE, &btnWriteBE, "btnWriteBE", "Write",
             &InstructionSet::btnWriteBEClick, hints.bulkErase);
    }
}

// Gives nothing when the text does not parse; otherwise the value as one byte.
std::optional<std::uint8_t> InstructionSet::opcode(QLineEdit* edit) {
    const auto value = parseHexOrComplain(edit->text(), this);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

// Read needs only the read opcode. Write needs the write and WREN opcodes, parsed in that order,
// and the first failure gives nothing.
std::optional<SpiOpcodes> InstructionSet::opcodes(MemoryAccess access) {
    SpiOpcodes opcodes;
    if (access == MemoryAccess::Read) {
        const auto read = opcode(edtReadOpCode);
        if (!read)
            return std::nullopt;
        opcodes.read = *read;
        return opcodes;
    }
    const auto write = opcode(edtWriteOpCode);
    if (!write)
        return std::nullopt;
    const auto enable = opcode(edtWREN);
    if (!enable)
        return std::nullopt;
    opcodes.write = *write;
    opcodes.writeEnable = *enable;
    return opcodes;
}

// One plain write frame of the edits' opcodes, in their order.
void InstructionSet::send(std::initializer_list<QLineEdit*> edits) {
    // Every edit is parsed before anything is sent. For WRSR with 01 and data 00, one frame
    // carries the bytes 01 00.
    std::vector<std::uint8_t> bytes;
    for (QLineEdit* edit : edits) {
        const auto value = opcode(edit);
        if (!value)
            return;
        bytes.push_back(*value);
    }
    SPI_Write(frame_->link(), static_cast<std::uint16_t>(bytes.size()), bytes);
}

void InstructionSet::btnWriteWRENClick() {
    send({edtWREN});
}

void InstructionSet::btnWriteWRDIClick() {
    send({edtWRDI});
}

// Exactly the status register's instruction: the latch is the WREN button's business.
void InstructionSet::btnWriteWRSRClick() {
    send({edtWRSR, edtWRSRdata});
}

void InstructionSet::btnReadRDSRClick() {
    const auto op = opcode(edtRDSR);
    if (!op)
        return;
    // The opcode and one filler byte; the status register comes in during the filler.
    std::vector<std::uint8_t> answer;
    // Only on Status::Success does the result edit change; otherwise it keeps its old text.
    if (SPI_ReadArray(frame_->link(), *op, 0xFF, 0, answer) == Status::Success)
        edtRDSR_Data->setText(hexByte(answer[1]));
}

// Two plain frames, write enable and the erase; nothing waits for the erase to end.
void InstructionSet::btnWriteBEClick() {
    // Both opcodes are parsed before either frame goes out, so a bad erase opcode does not send a
    // lone WREN. send then parses each edit again.
    const auto enable = opcode(edtWREN);
    if (!enable)
        return;
    const auto erase = opcode(edtBE);
    if (!erase)
        return;
    send({edtWREN});
    send({edtBE});
}

} // namespace pardune
