#pragma once
// The expert mode's message editor: edits one message of the expert window, its grid row and
// its stored frame. Created on first use, hidden rather than freed when it closes, and taken
// over whatever way it is closed (there is no cancel). It belongs to its expert window and
// goes with it.

#include "ui/expert/ByteCellsEditor.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelmora {

class TfrmMessage;

class TfrmEditor : public ByteCellsEditor {
    Q_OBJECT
public:
    explicit TfrmEditor(TfrmMessage* owner);

    QLineEdit* edtAddress = nullptr;
    QComboBox* cmbRW = nullptr;
    QComboBox* cmbStop = nullptr;
    QLineEdit* edtNotes = nullptr;
    QPushButton* btnOK = nullptr;

    int EditMessage = 0; // the message (grid row) being edited; 0: none

    // The expert window moved the message being edited to `number`; 0: it was removed, and
    // the edit is dropped (the editor hides without writing anything).
    void followMessage(int number);

public slots:
    void FormShow() override; // loads the message of the expert grid's current row

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the message back into the expert window; false (editor stays open) after an
    // error message, when the texts (written all the same) make no message and the message's
    // frame is emptied.
    bool FormClose();
    void edtAddressExit();

    TfrmMessage* owner_;
};

extern QPointer<TfrmEditor> frmEditor;

} // namespace kelmora
