#pragma once
// The instruction-set group of Pardune's memory windows: the opcode edits (write enable, write
// disable, read and write status register, read, write and, where the chip has one, bulk erase)
// with their buttons. Each button sends exactly its instruction as one plain SPI frame; RDSR
// clocks the opcode and one filler byte and shows the byte that came during the filler. None of
// them shows a status text or enters the busy state.

#include "devices/SpiMemoryDevice.h"

#include <QGroupBox>

#include <optional>

class MainFrame;
class QLineEdit;
class QPushButton;

namespace pardune {

struct InstructionSetHints {
    const char* wrdi = "Write Disable";
    const char* read = "Read Memory Data";
    const char* write = "Write Memory Data";
    const char* bulkErase = "Erase the entire memory"; // the button's hint
    const char* bulkEraseEdit = "";                    // the edit's hint
};

class InstructionSet : public QGroupBox {
    Q_OBJECT
public:
    InstructionSet(MainFrame* frame, bool bulkErase, const InstructionSetHints& hints,
                   QWidget* parent);

    // The opcodes an access sends as the edits give them: a read its read opcode, a write the
    // write-enable and the write opcode. The others are not looked at (and keep their defaults).
    // nullopt after the conversion error's box.
    std::optional<SpiOpcodes> opcodes(MemoryAccess access);

    QLineEdit* edtWREN = nullptr;
    QLineEdit* edtWRDI = nullptr;
    QLineEdit* edtRDSR = nullptr;
    QLineEdit* edtWRSR = nullptr;
    QLineEdit* edtReadOpCode = nullptr;
    QLineEdit* edtWriteOpCode = nullptr;
    QLineEdit* edtBE = nullptr; // windows with bulk erase
    QLineEdit* edtWRSRdata = nullptr;
    QLineEdit* edtRDSR_Data = nullptr;
    QPushButton* btnWriteWREN = nullptr;
    QPushButton* btnWriteWRDI = nullptr;
    QPushButton* btnReadRDSR = nullptr;
    QPushButton* btnWriteWRSR = nullptr;
    QPushButton* btnWriteBE = nullptr;

public slots:
    void btnWriteWRENClick();
    void btnWriteWRDIClick();
    void btnWriteWRSRClick();
    void btnReadRDSRClick();
    void btnWriteBEClick();

private:
    std::optional<std::uint8_t> opcode(QLineEdit* edit);
    void send(std::initializer_list<QLineEdit*> edits);

    MainFrame* frame_;
};

} // namespace pardune
