#pragma once
// The expert mode's message editor: edits one message of the expert window, its grid row and
// its stored frame. Created on first use, hidden rather than freed when it closes, and taken
// over whatever way it is closed (there is no cancel). It belongs to its expert window and
// goes with it.

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kelmora {

class TfrmMessage;

class TfrmEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 129;

    explicit TfrmEditor(TfrmMessage* owner);
    ~TfrmEditor() override;

    QLineEdit* edtAddress = nullptr;
    QComboBox* cmbRW = nullptr;
    QComboBox* cmbStop = nullptr;
    QSpinBox* spnBytes = nullptr;
    QTableWidget* grdWrite = nullptr;
    QSpinBox* edtDelay = nullptr;
    QLineEdit* edtNotes = nullptr;
    QPushButton* btnOK = nullptr;

    int EditMessage = 0; // the message (grid row) being edited; 0: none
    QString EditData;    // the data bytes as written back

    // The expert window moved the message being edited to `number`; 0: it was removed, and
    // the edit is dropped (the editor hides without writing anything).
    void followMessage(int number);

public slots:
    void FormShow();      // loads the message of the expert grid's current row
    void btnCloseClick(); // "Close Editor"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the message back into the expert window; false (editor stays open) after an
    // error message.
    bool FormClose();
    void spnBytesChanged(int value);
    void edtAddressExit();
    void grdWriteColumnLeft(int column);
    void setColumnCount(int count);

    TfrmMessage* owner_;
    int columns_ = 1;
};

extern QPointer<TfrmEditor> frmEditor;

} // namespace kelmora
