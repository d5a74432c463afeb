#pragma once
// The power warning both programs show before a target supply is switched on: a note on the
// current limit, a check box that keeps the warning on, OK and (in the I2C program) Cancel.
// OK sets the frame's ShowWarning from the check box; it is persisted when the program ends.

#include <QDialog>
#include <QStringList>

class MainFrame;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

struct PowerWarningSpec {
    const char* okName;     // objectName of the OK button
    const char* cancelName; // objectName of the Cancel button; nullptr: the dialog has none
};

// The note's nine lines as the memo shows them.
const QStringList& powerWarningLines();

class PowerWarningDialog : public QDialog {
    Q_OBJECT
public:
    PowerWarningDialog(MainFrame& frame, const PowerWarningSpec& setup, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* chbShow = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr; // null when the dialog has none

public slots:
    void OKBtnClick();

private:
    MainFrame& frame_;
};
