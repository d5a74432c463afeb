#pragma once
// The SPI expert mode's message editor: edits the MOSI bytes, the delay and the note of one
// message and rebuilds its stored frame. Created on first use, hidden rather than freed when it
// closes, and taken over whatever way it is closed (there is no cancel). It belongs to its
// expert window and goes with it, without writing anything.

#include "ui/expert/ByteCellsEditor.h"

#include <QPointer>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace pardune {

class TfrmMessage;

class TfrmEditor : public ByteCellsEditor {
    Q_OBJECT
public:
    explicit TfrmEditor(TfrmMessage* owner);

    QLineEdit* edtComments = nullptr;
    QPushButton* btnClose = nullptr;

    std::uint32_t EditMessage = 0; // the message being edited; 0: none

    // The expert window moved the message being edited to `number`; 0: it was removed, and the
    // edit is dropped (the editor hides without writing anything).
    void followMessage(std::uint32_t number);

public slots:
    void FormShow() override; // loads the message of the expert grid's current row
    // The edit of byte cell `column` ended (Return): trimmed; empty becomes "FF", one character
    // gets a "0" in front.
    void grdWriteCellValidate(int column);
    // The cursor left byte column `column`: trimmed; empty becomes "00", one character gets a
    // "0" in front.
    void grdWriteColChanging(int column);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose(); // writes the message back into the expert window

    TfrmMessage* owner_;
};

extern QPointer<TfrmEditor> frmEditor;

} // namespace pardune
