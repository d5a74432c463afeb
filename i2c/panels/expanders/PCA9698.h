#pragma once
// The window of the 40-bit I/O expanders PCA9698, PCA9505 and PCA9506: five banks of input,
// output, polarity inversion, configuration and interrupt mask registers, shown one bank a page
// with the same fields and boxes; the PCA9698's OUTCONF, ALLBNK and MODE registers as choices,
// its Device ID and the SMBus alert response. The registers are the chips' maps (devices/maps),
// which the simulated chips serve too: the fields and choices open at their power-on values.
//
// A field's change handling runs for what the user types (and for the completion when the user
// leaves the field), and when the window calls it itself (page switch, reads); the window's own
// updates of a field run nothing by themselves.
//
// What every read brought (on status 0) and every write sent (whatever its status) is held in a
// RegisterDevice over the map the window names: the PCA9698's, or the PCA9505's while the
// address list holds those chips' addresses.

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"
#include "devices/maps/FortyBitExpanderMaps.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AddressSelector;
class BitBoxGroup;
class HexByteEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;

namespace kelmora {

class DeviceIdGroup;

namespace PCA9698 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 64> Addresses;
extern const std::array<const char*, 8> PCA9505Addresses;
} // namespace PCA9698

class TfrmPCA9698 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    // The register kinds of a bank, in the order of their base registers.
    enum Kind { Input, Output, Polarity, Config, Mask, KindCount };
    static_assert(KindCount == fortybit::BankKinds);

    explicit TfrmPCA9698(MainFrame* frame);

    // The PCA9698's map; the PCA9505's (and the PCA9506's, the same registers) while the address
    // list holds the eight addresses of these chips, as their launchers leave it.
    RegisterRows registerMap() const override;
    // The registers of the chip registerMap() names, as last read or written.
    const RegisterDevice& device() const;
    const RegisterDevice* heldRegisters(std::string_view) const override { return &device(); }

    QTabBar* AdvTabSet = nullptr;
    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* btnAutoWrite = nullptr;
    QLabel* lblOUTCONF = nullptr;
    QLabel* lblALLBNK = nullptr;
    QLabel* lblMODE = nullptr;
    QLabel* lblAlertResponse = nullptr;
    DeviceIdGroup* grbDeviceID = nullptr;
    // fields[kind][bank]: edtIP0..4, edtOP0..4, edtPOL0..4, edtConfig0..4, edtMSK0..4.
    std::array<std::array<HexByteEdit*, 5>, KindCount> fields{};
    std::array<BitBoxGroup*, KindCount> boxes{};

    // The bank the bank pages showed last (0 before any).
    int bank() const { return bank_; }

public slots:
    void AdvTabSetChange(int tab);
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnSMBalertClick();

private:
    struct Choice {
        QComboBox* list;
        std::uint8_t bit;
    };
    enum Device { OutConf, AllBnk, Mode, DeviceCount };

    std::optional<std::uint8_t> address();
    // The field change of `kind` for bank `bank`'s field: the boxes follow and, with Auto Write
    // checked, the value is written (not for inputs).
    void fieldChange(int kind, int bank);
    void fieldExit(int kind, int bank);
    void bitClick(int kind, std::uint32_t mask, bool checked);
    void readRegister(int kind);
    void writeRegister(int kind);
    // I2CWriteByte of bank `b`'s register of `kind`.
    TAdapterStatus writeBank(int kind, int b, std::uint32_t value);
    TAdapterStatus readBank(int kind, RegisterIo::Show show);
    // Device registers.
    void choiceChange(int device);
    void showDevice(int device, std::uint8_t value);
    void relabelBanks();
    TAdapterStatus readDevice(int device);
    TAdapterStatus writeDevice(int device, RegisterIo::Show show);
    bool holdsPca9505() const;
    // Holds the bytes of a run from register `reg` on (its auto-increment flag aside).
    void hold(std::uint8_t reg, std::span<const std::uint8_t> bytes);

    RegisterIo io_;
    RegisterDevice pca9698_{RegisterMap{.registers = pca9698Map}};
    RegisterDevice pca9505_{RegisterMap{.registers = pca9505Map}};
    std::vector<std::uint8_t> ReplyBuffer;
    int bank_ = 0;
    std::array<QGroupBox*, KindCount> kindGroups_{};
    std::array<QGroupBox*, DeviceCount> deviceGroups_{};
    std::array<QLabel*, DeviceCount> deviceLabels_{};
    std::array<std::vector<Choice>, DeviceCount> choices_{};
    QComboBox* cmbBSEL = nullptr;
    QGroupBox* grbAlert_ = nullptr;
    QWidget* addressPanel_ = nullptr;
};

extern QPointer<TfrmPCA9698> frmPCA9698;

} // namespace kelmora
