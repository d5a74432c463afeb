#pragma once
// The SA56004A window: local and remote temperature, status, configuration, conversion rate,
// setpoints, remote offset, T_CRIT limits and hysteresis of one sensor at one of eight
// addresses, each setting in one control that a read fills and a write sends. Most settings have
// a read code and a write code: the window names every register by the chip's map
// (remoteSensorChips, devices/maps), whose power-on values its controls open at. A cyclic read
// of both temperatures runs every 1250 ms.
//
// LastError is the window's error flag: the temperature reads, the Auto Write writes of the
// setting controls, the offset's Write and Write All set it; the cyclic read stops at a tick that
// finds it set. A failed Auto Write switches Auto Write off ("Off" in red).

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
class CyclicRead;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kelmora {

class TfrmSA56004 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    static constexpr const char* Caption = "SA56004A Temperature Sensor";
    static constexpr int CyclicIntervalMs = 1250;

    RegisterRows registerMap() const override;
    // What moved on the bus, held by each register's read address.
    const RegisterDevice& device() const { return *device_; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return device_.get(); }

    explicit TfrmSA56004(MainFrame* frame);
    ~TfrmSA56004() override;

    std::uint8_t DeviceAddress = 0x98;
    std::uint8_t ConfigRegister = 0;
    TAdapterStatus LastError = 0;
    std::vector<std::uint8_t> ReplyBuffer = std::vector<std::uint8_t>(2, 0);

    // Writes one register (code, data); shows and returns the status.
    TAdapterStatus WriteByte(std::uint8_t code, std::uint8_t value);
    // Reads one register into ReplyBuffer; shows and returns the status.
    TAdapterStatus ReadByte(std::uint8_t code);
    void ResetAutoWrite();
    void UpdateCON(std::uint8_t Register03);
    CyclicRead* cyclic() const { return cyclic_; }

public slots:
    void btnReadLocalTempClick();
    void btnRemoteTempClick();
    void btnReadStatusClick();
    void btnReadCONClick();
    void btnWriteCONClick();
    void btnReadCRClick();
    void btnWriteCRClick();
    void btnReadLocalLimitsClick();
    void btnWriteLocalLimitsClick();
    void btnReadRemoteTempLimitsClick();
    void btnWriteRemoteTempLimitsClick();
    void btnReadRTOClick();
    void btnWriteRTOClick();
    void btnReadRemoteT_CRITClick();
    void btnWriteRemoteTCRITClick();
    void btnReadT_CRITClick();
    void btnWriteLocalTCRITClick();
    void btnReadTHClick();
    void btnWriteTHClick();
    void btnReadIDClick();
    void btnOneShotClick();
    void btnWriteAllClick();
    void btnCyclicReadClick();
    void chbAlertModeClick();
    void cmbCRChange();

private:
    struct Setting;
    // WriteByte and ReadByte by the name of a register of the chip's map: its write code, its
    // read code.
    TAdapterStatus writeRegister(std::string_view name, std::uint8_t value);
    TAdapterStatus readRegister(std::string_view name);
    void buildForm();
    QSpinBox* spin(const char* name, int max, int step, int start, QWidget* parent);
    void showSetting(const Setting& setting);
    void settingChange(const Setting& setting);
    bool readSetting(const Setting& setting);
    TAdapterStatus writeSetting(const Setting& setting);
    void showStatus(std::uint8_t value);
    void showAlertMode();
    void showAutoWrite();
    bool cyclicTick();
    void stopCyclicRead();
    void showCyclicState(bool used);
    void FormDeactivate();

    std::unique_ptr<RegisterDevice> device_;
    CyclicRead* cyclic_ = nullptr;

    AddressSelector* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QCheckBox* chbAlertMode = nullptr;
    QComboBox* cmbCR = nullptr;
    QLabel* lblTempLocal = nullptr;
    QLabel* lblTempRET = nullptr;
    QLabel* lblLTHB = nullptr;
    QLabel* lblLTLB = nullptr;
    QLabel* lblRTHB = nullptr;
    QLabel* lblRTLB = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblRDR = nullptr;
    QGroupBox* grbStatus = nullptr;
    QGroupBox* grbConfiguration = nullptr;
    std::vector<QCheckBox*> statusBoxes_;
    std::vector<QCheckBox*> configBoxes_;
    QPushButton* btnCyclicRead = nullptr;

    // A setting shown by one spin edit (or a high and a low byte) and a label.
    enum class Kind { ByteDegrees, ElevenBit, Hysteresis };
    struct Setting {
        const char* prefix; // the label's text before the value
        Kind kind;
        std::string_view highRegister;     // the register's name in the chip's map
        std::string_view lowRegister = {}; // ElevenBit only
        QSpinBox* high = nullptr;
        QSpinBox* low = nullptr;
        QLabel* label = nullptr;
        bool clearsError = false; // the offset: LastError 0 before anything else
    };
    std::vector<Setting> settings_;
    Setting& setting(const char* spinName);
};

extern QPointer<TfrmSA56004> frmSA56004;

} // namespace kelmora
