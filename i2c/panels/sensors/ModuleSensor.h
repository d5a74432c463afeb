#pragma once
// The window of the memory-module temperature sensors (SE98A, SE97B): every register as controls
// (capability, configuration, the three alarm trips, temperature, IDs, SMBus register), a changed
// register written at once while Auto Write is on, Read All and Write All that stop at the first
// failure, and a cyclic temperature read every second with an LED lit meanwhile. The two chips'
// windows are one design; a ModuleSensorDesign row holds what differs.
//
// Each window holds its chip's registers in a RegisterDevice over the chip's map (pointer-
// addressed): what every read brought and every write sent, whatever the write's status; the
// configuration is a view of it. Several SE97B windows open at once each work their own sensor.
// A read changes nothing when it fails; a read never writes. Alarm trips step from the window's
// own value (not from a read) and stop at -256.00 and +255.75 degC, so the label shows what is
// written. Auto Write is never switched off.
// The cyclic read stops at a failed read and when the window closes; deactivation leaves it on.

#include "devices/HeldValue.h"
#include "devices/RegisterDevice.h"
#include "devices/maps/TemperatureSensorMaps.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class AddressSelector;
class CyclicRead;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelmora {

namespace modulesensor {

struct BitBox {
    const char* name;
    std::uint16_t mask;
    const char* checked;   // caption when the bit is set
    const char* unchecked; // caption when it is clear
};

// A box of the SMBus register and how it starts.
struct SmbusBox {
    BitBox box;
    bool startChecked;
    const char* startCaption;
};

// The capability register's boxes: the SE98A has the first four, the SE97B all seven.
extern const BitBox CapabilityBits[7];
// The SMBus time-out box (bit 7), which both chips have.
constexpr BitBox TimeoutBox{"chbSTMOUT", 0x80, "SMBus time-out disabled", "SMBus time-out enabled"};

struct ModuleSensorDesign {
    const char* formName;
    const char* caption;
    const TemperatureSensorChip* chip; // the register map the window names its registers by
    const char* autoWriteOn;           // "On", "Automatic Write On"
    const char* autoWriteOff;          // "Off", "Automatic Write Off"
    bool autoWriteColoured;            // green when on, red when off
    bool autoWriteBesideAll;           // beside Read All and Write All, not in a group of its own
    std::span<const BitBox> capability;
    std::span<const SmbusBox> smbus;
    bool smbusColoured; // red checked, green unchecked
    bool smbusStartGrayed;
    const char* smbusStartCaption;
    const char* cyclicIdle; // "Cyclic Read", "Read Every Second"
    bool configGreenAtStart;
};

} // namespace modulesensor

class ModuleSensorPanel : public DeviceWindow, public MappedRegisters {
    Q_OBJECT
    // The chip's registers: what moved on the bus and what the window set.
    RegisterDevice device_;

public:
    static constexpr int CyclicIntervalMs = 1000;

    ModuleSensorPanel(MainFrame* frame, const modulesensor::ModuleSensorDesign& design);
    ~ModuleSensorPanel() override;

    RegisterRows registerMap() const override { return design_.chip->registers; }
    const RegisterDevice& device() const { return device_; }

    // The configuration register (a view of the device); the alarm trips the window steps, in
    // 1/16 degC.
    HeldValue<std::uint16_t> ConfigRegister;
    int UpperAlarmTrip = 0;
    int LowerAlarmTrip = 0;
    int CriticalAlarmTrip = 0;
    TAdapterStatus LastError = 0;

    // The address the window's list shows.
    std::uint8_t deviceAddress() const;
    // The cyclic read (its timer is "Timer").
    CyclicRead* cyclic() const { return cyclic_; }

    // One register each: a read holds what came, a write holds `value` and sends it.
    TAdapterStatus ReadWord(std::uint8_t reg);
    TAdapterStatus WriteWord(std::uint8_t reg, std::uint16_t value);

public slots:
    void btnReadCONClick();
    void btnWriteCONClick();
    void btnReadLocalTempClick();
    void btnCapabilityClick();
    void btnReadIDClick();
    void btnDeviceIDClick();
    void btnReadSMBusClick();
    void btnWriteSMBusClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnCyclicReadClick();
    void cmbHENChange(int index);

protected:
    bool FormCloseQuery() override;

private:
    struct Trip;
    // The pointer of the register named `name` in the chip's map.
    std::uint8_t reg(std::string_view name) const { return design_.chip->at(name); }
    void buildForm();
    QGroupBox* buildTrip(Trip& trip, const char* caption, const char* course, const char* fine);
    void UpdateCON(std::uint16_t value);
    void showConfigCaption();
    void chbConClick(QCheckBox* box, std::uint16_t mask);
    void chbSMBUSClick();
    std::uint16_t smbusValue() const;
    void showSmbusBoxes();
    void stepTrip(Trip& trip, int step);
    void readTrip(Trip& trip);
    void writeTrip(Trip& trip);
    void readRegister(std::uint8_t reg, const std::function<void(std::uint16_t)>& apply);
    bool cyclicTick();
    void showCyclicState();
    void showAutoWriteCaption();

    const modulesensor::ModuleSensorDesign& design_;
    CyclicRead* cyclic_ = nullptr;

    AddressSelector* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QGroupBox* grbConfiguration = nullptr;
    QComboBox* cmbHEN = nullptr;
    std::vector<std::pair<QCheckBox*, const modulesensor::BitBox*>> configBoxes_;
    QGroupBox* grbCapability = nullptr;
    std::vector<std::pair<QCheckBox*, const modulesensor::BitBox*>> capabilityBoxes_;
    QGroupBox* grbSMBUS = nullptr;
    std::vector<std::pair<QCheckBox*, const modulesensor::BitBox*>> smbusBoxes_;
    QLabel* lblTemp = nullptr;
    QLabel* lblTempLocal = nullptr;
    QCheckBox* chbACT = nullptr;
    QCheckBox* chbAAW = nullptr;
    QCheckBox* chbBAW = nullptr;
    QLabel* LED = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblDeviceID = nullptr;
    QPushButton* btnCyclicRead = nullptr;

    struct Trip {
        const char* prefix; // "UBAT"
        std::uint8_t reg;
        int* value;
        QLabel* hex = nullptr;
        QLabel* celsius = nullptr;
    };
    Trip upper_{};
    Trip lower_{};
    Trip critical_{};
};

} // namespace kelmora
