#pragma once
// The edit-register dialog of the user-definable device: the value and the description of one
// register, the one it was opened for.

#include <QDialog>
#include <QList>
#include <QPointer>

class HexByteEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmora {

class TfrmLongI2C;

class TfrmEditCell : public QDialog {
    Q_OBJECT
public:
    // Edit > "Current Register": a new dialog for `reg`, shown.
    static TfrmEditCell& open(TfrmLongI2C& device, int reg);
    ~TfrmEditCell() override;

    int registerNumber() const { return reg_; }

    QLabel* lblRegister = nullptr;
    HexByteEdit* edtDefault = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnOKClick();

private:
    TfrmEditCell(TfrmLongI2C& device, int reg);

    QPointer<TfrmLongI2C> device_;
    int reg_;
};

// The newest edit-register dialog, and every one that is open.
extern QPointer<TfrmEditCell> frmEditCell;
QList<TfrmEditCell*> editCellDialogs();

} // namespace kelmora
