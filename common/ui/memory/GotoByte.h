#pragma once
// TfrmGoTo: the small modeless dialog "Go To Byte..." that moves a large memory window's hex grid
// to an address typed in hex or in decimal. One dialog at a time (frmGoTo); each window's
// "Go To Byte ..." makes itself the target and sets the highest address the dialog accepts.

#include <QDialog>
#include <QPointer>

class MemoryEditor;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmGoTo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGoTo(QWidget* parent = nullptr);
    ~TfrmGoTo() override;

    QLineEdit* edtHex = nullptr;
    QLineEdit* edtDecimal = nullptr;
    QLabel* edtNote = nullptr;

    // Creates the dialog when there is none, sets the maximum and the target, and shows it
    // without blocking (brought forward when it was open already). Returns the dialog.
    static TfrmGoTo* openFor(MemoryEditor* target, int maxAddress, QWidget* parent);

public slots:
    void edtHexChange(const QString& text);
    void edtDecimalChange(const QString& text);
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblHex_ = nullptr;
    QLabel* lblDecimal_ = nullptr;
};

// The dialog, null while none exists.
extern QPointer<TfrmGoTo> frmGoTo;
// The highest address the dialog accepts.
extern int GoToMaxAddress;
// The grid whose window ran "Go To Byte ..." last.
extern QPointer<MemoryEditor> GoToTarget;
