#pragma once
// The NE1617(A) window: internal and external temperature, status, configuration, conversion
// rate and the four limits of one monitor at one of nine addresses. The chip has separate read
// codes (00h-08h) and write codes (09h-0Eh), so every read register has a display of its own and
// every writable setting a control of its own: a read never changes a write control. Auto Write
// starts off and is switched off by a failed write; Write All writes with it on and gives it back.

#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class AddressSelector;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class RegisterIo;

namespace kelmora {

class TfrmNE1617 : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "NE1617(A) Temperature Monitor";

    explicit TfrmNE1617(MainFrame* frame);
    ~TfrmNE1617() override;

    std::uint8_t DeviceAddress = 0x30;
    TAdapterStatus LastStatus = 0;
    std::vector<std::uint8_t> ReplyBuffer = std::vector<std::uint8_t>(2, 0);

    TAdapterStatus WriteByte(std::uint8_t subaddress, std::uint8_t DataByte);
    TAdapterStatus ReadByte(std::uint8_t subaddress);

public slots:
    void btnReadStatusClick();
    void btnReadRCClick();
    void btnRCRClick();
    void btnOneShotClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void chbWCClick();
    void cmbWCRChange();

protected:
    // The window is maximised again each time it becomes active.
    void FormActivate() override;

private:
    struct Display;
    void buildForm();
    void readDisplay(const Display& display);
    void limitChange(QSpinBox* spin, std::uint8_t code);
    void afterWrite();
    void setAutoWrite(bool on);

    RegisterIo* io_ = nullptr;
    AddressSelector* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QGroupBox* grbStatus = nullptr;
    std::vector<QCheckBox*> statusBoxes_;
    QGroupBox* grbRC = nullptr;
    QCheckBox* chbMask = nullptr;
    QCheckBox* chbRunStop = nullptr;
    QGroupBox* grbRCR = nullptr;
    QLabel* lblRCR = nullptr;
    QGroupBox* grbWC = nullptr;
    QCheckBox* chbWCM = nullptr;
    QCheckBox* chbWCRS = nullptr;
    QGroupBox* grbWCR = nullptr;
    QComboBox* cmbWCR = nullptr;
    std::vector<std::pair<QSpinBox*, std::uint8_t>> limits_; // spin edit and its write code

    // A temperature or limit read: code, group and label.
    struct Display {
        std::uint8_t code;
        const char* captionPrefix;
        const char* labelPrefix;
        QGroupBox* group = nullptr;
        QLabel* label = nullptr;
    };
    std::vector<Display> displays_;
};

extern QPointer<TfrmNE1617> frmNE1617;

} // namespace kelmora
