#pragma once
// The PCA9541 window: the master selector's interrupt enable, control and interrupt status
// registers as hex displays and LED indicators at one of 16 addresses, read from the list at
// every transaction. An indicator of register 0 or 1 switched by the user writes its register
// under Auto Write; a read sets displays and indicators without writing. A failed write switches
// Auto Write off. The registers' values are held in a RegisterDevice over the chip's map: what
// each read brought (a failed read leaves them), what each write sent whatever its status, and
// what the indicators set meanwhile; the displays and indicators show it.

#include "devices/RegisterDevice.h"
#include "devices/maps/MasterSelectorMaps.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class AddressSelector;
class MatrixDisplay;
class QCheckBox;

namespace kelmora {

// The window shows one group per register of the chip's map (selectormap::Pca9541), in map
// order; a read-only register has no Write button and its indicators cannot be switched.
class TfrmPCA9541 : public DeviceWindow, public MappedRegisters {
    Q_OBJECT
public:
    static constexpr const char* Caption = "PCA9541 2-to-1 Master Selector";

    RegisterRows registerMap() const override { return selectormap::Pca9541; }
    const RegisterDevice& device() const { return device_; }

    explicit TfrmPCA9541(MainFrame* frame);
    ~TfrmPCA9541() override;

    // One register each: a write holds `databyte` and sends it, a read holds what came; the
    // register's display and indicators show what is held.
    TAdapterStatus WriteByte(std::uint8_t subaddress, std::uint8_t databyte);
    TAdapterStatus ReadByte(std::uint8_t subaddress);
    AddressSelector* addressList() const { return cmbAddress; }

public slots:
    void btnWriteReg0Click() { writeRegister(0); }
    void btnWriteReg1Click() { writeRegister(1); }
    void btnReadReg0Click() { readRegister(0); }
    void btnReadReg1Click() { readRegister(1); }
    void btnReadReg2Click() { readRegister(2); }

private:
    void buildForm();
    void indicatorChange(int reg, QCheckBox* indicator);
    void writeRegister(int reg);
    void readRegister(int reg);
    // The display and indicators of the register at `subaddress` from the held value.
    void showHeld(std::uint8_t subaddress);
    void setAutoWrite(bool on);

    RegisterDevice device_{RegisterMap{.registers = selectormap::Pca9541,
                                       .addressing = RegisterMap::Addressing::Pointer}};
    AddressSelector* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    MatrixDisplay* displays_[3] = {};
    std::vector<std::pair<QCheckBox*, std::uint8_t>> indicators_[3]; // indicator and its bit
};

extern QPointer<TfrmPCA9541> frmPCA9541;

} // namespace kelmora
