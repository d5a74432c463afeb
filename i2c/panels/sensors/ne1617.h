#pragma once
// The NE1617(A) window: internal and external temperature, status, configuration, conversion
// rate and the four limits of one monitor at one of nine addresses. The chip has separate read
// codes (00h-08h) and write codes (09h-0Eh), so every read register has a display of its own and
// every writable setting a control of its own: a read never changes a write control. Auto Write
// starts off and is switched off by a failed write; Write All writes with it on and gives it back.
//
// The window names every register by the chip's map (remoteSensorChips, devices/maps), which
// holds both codes of each: a display reads a register's read code, a control writes its write
// code, and the write controls open at the map's power-on values.

#include "devices/RegisterDevice.h"
#include "devices/maps/RegisterFacts.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class AddressSelector;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace kelmora {

class TfrmNE1617 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    static constexpr const char* Caption = "NE1617(A) Temperature Monitor";

    RegisterRows registerMap() const override;
    // What moved on the bus, held by each register's read address.
    const RegisterDevice& device() const { return *device_; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return device_.get(); }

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
    // ReadByte and WriteByte by the name of a register of the chip's map: its read code, its
    // write code.
    TAdapterStatus readRegister(std::string_view name);
    TAdapterStatus writeRegister(std::string_view name, std::uint8_t value);
    void readDisplay(const Display& display);
    void limitChange(QSpinBox* spin, std::string_view name);
    void afterWrite();
    void setAutoWrite(bool on);

    std::unique_ptr<RegisterDevice> device_;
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
    // Spin edit and the register it writes.
    std::vector<std::pair<QSpinBox*, std::string_view>> limits_;

    // A temperature or limit read: register, group and label.
    struct Display {
        std::string_view name;
        const char* captionPrefix;
        const char* labelPrefix;
        QGroupBox* group = nullptr;
        QLabel* label = nullptr;
    };
    std::vector<Display> displays_;
};

extern QPointer<TfrmNE1617> frmNE1617;

} // namespace kelmora
