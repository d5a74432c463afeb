#pragma once
// The define dialog of the user-definable device: a new device (caption "Define New Device") or
// the current one ("Edit Current Device") as a table of register descriptions and values, with
// the device's name, address and number of registers. OK puts it into the device window.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>

class HexByteEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class UpDownButtons;

namespace kelmora {

class TfrmLongI2C;

// Lets only backspace, tab, return and the hex digits through to `field` as typed keys.
void filterHexKeys(QWidget* field);

class TfrmDefine : public QDialog {
    Q_OBJECT
public:
    enum Column { ColRegister, ColDescription, ColValue };

    // File > "Define New Device" and Edit > "Current Device": the dialog (made when none is
    // open), filled and shown.
    static TfrmDefine& defineNew(TfrmLongI2C& device);
    static TfrmDefine& editCurrent(TfrmLongI2C& device);

    ~TfrmDefine() override;

    // Empty or two blanks give "FF", a blank first gives "FF", a blank second gives "0" and the
    // first character; any other text stays.
    static QString ValidHexCheck(const QString& text);

    QLineEdit* edtName = nullptr;
    HexByteEdit* edtAddress = nullptr;
    QLineEdit* edtSpin = nullptr;
    UpDownButtons* spnRegisters = nullptr;
    HexByteEdit* edtFill = nullptr;
    QTableWidget* stgDefinition = nullptr;
    QPushButton* btnReadCAT = nullptr; // "OK"
    QPushButton* btnCancel = nullptr;

    bool editing() const { return editing_; }
    int registerRows() const; // the table's rows without the header

public slots:
    void btnOKClick();
    void edtSpinChange();
    void spnRegistersUp();
    void spnRegistersDown();

private:
    explicit TfrmDefine(TfrmLongI2C& device);
    static TfrmDefine& make(TfrmLongI2C& device);
    void setRegisterRows(int count);
    void fillChanged();
    void addressChanged(std::uint32_t value);
    // The count in edtSpin when it is 1 to 256; otherwise the message (nullopt).
    std::optional<int> registerCount(bool tellWhy);

    QPointer<TfrmLongI2C> device_;
    bool editing_ = false;
};

// The define dialog while one is open.
extern QPointer<TfrmDefine> frmDefine;

} // namespace kelmora
