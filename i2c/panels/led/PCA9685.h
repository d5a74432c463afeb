#pragma once
// The window of the PCA9685, a 16-channel LED driver with a 12-bit ON and a 12-bit OFF count per
// output: MODE1 and MODE2 as check boxes, the four address registers, 32 columns of count pairs
// (LEDn ON and LEDn OFF, registers 06 + 2k and 07 + 2k) each with a slider 0..4095 and its Full
// box (bit 12), the ALL_LED pairs, PRE_SCALE with the PWM frequency, Write All of 00-45, Read
// All, the general call's software reset and the register export.
//
// The window keeps its copy of registers 00-45 in the unit's RegisterImage; a pair goes out as
// one write of its low and high byte. Only a failed slider write switches Auto Write off.

#include "devices/RegisterDevice.h"
#include "devices/maps/Pca9685Map.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AutoWriteBox;
class HexByteEdit;
class HtmlCheckBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTabWidget;

namespace kelmora {

namespace PCA9685 {
constexpr int Columns = 32;
constexpr std::uint8_t FirstPair = 0x06;
constexpr std::uint8_t ImageRegisters = 0x46; // 00-45
constexpr std::uint8_t AllLedOn = 0xFA;
constexpr std::uint8_t AllLedOff = 0xFC;
constexpr std::uint8_t PreScale = 0xFE;
constexpr std::uint16_t Full = 0x1000;

// The chip's registers as the window holds them, their values by address as the window's copy
// (00-45 used), and the status of the last pair write.
extern RegisterDevice Device;
extern std::span<std::uint8_t> RegisterImage;
extern std::uint8_t WriteStatus;

// The PWM frequency of a PRE_SCALE value: 25 MHz / 4096 / (value + 1), rounded.
int frequency(int prescale);
} // namespace PCA9685

class TfrmPCA9685 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    explicit TfrmPCA9685(MainFrame* frame);

    RegisterRows registerMap() const override { return PCA9685::Device.map().registers; }
    const RegisterDevice* heldRegisters(std::string_view) const override {
        return &PCA9685::Device;
    }

    void setAddressText(const QString& text);
    // Shows registers 00-45 as read from the chip, with Auto Write suspended.
    void UpdateControls(const std::vector<std::uint8_t>& readData);
    // Registers 00-45 and FA-FE as the controls show them; nullopt when an address edit holds no
    // hex (the conversion error has been shown).
    std::optional<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>>
    GetRegisterData();

public slots:
    void trbDCChange(int k);
    void chbLEDClick(int k);
    void trbAllOnChange();
    void chbAll_LED_OnClick();
    void trbAllOffChange();
    void chbAll_LED_OffClick();
    void trbPrescaleChange();
    void modeBoxClick(int box);
    void cmbOUTNEChange(int index);
    void edtSUBADRChange(int reg, std::uint32_t value);
    void edtAddressExit();
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnSoftwareResetClick();
    void mnuExportClick();

private:
    void build();
    QWidget* buildTop();
    QGroupBox* buildMode(int reg);
    QGroupBox* buildAddresses();
    QWidget* buildColumns(int tab);
    QWidget* buildControlRegisters();
    std::optional<std::uint8_t> address();
    // Writes a pair (or PRE_SCALE alone) as one write; the status goes to WriteStatus.
    void writePair(std::uint8_t reg, std::uint16_t value, int bytes = 2);
    void byteWrite(std::uint8_t reg, std::uint8_t value);
    std::uint16_t columnValue(int k) const;
    void showColumn(int k, std::uint16_t value);
    void showMode(int box, bool checked, bool afterRead);
    void showGroupCaptions();
    void allLed(bool on, bool fromSlider);

    RegisterIo io_;
    HexByteEdit* edtAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QComboBox* cmbOUTNE = nullptr;
    std::array<HtmlCheckBox*, 11> modeBoxes{};
    std::array<HexByteEdit*, 4> addressEdits{};
    QTabWidget* pagRegisters = nullptr;
    std::array<QSlider*, PCA9685::Columns> trbDC{};
    std::array<QCheckBox*, PCA9685::Columns> chbLED{};
    std::array<QLabel*, PCA9685::Columns> stPWM{};
    std::array<QLabel*, PCA9685::Columns> lblPWM{};
    std::array<QLabel*, PCA9685::Columns> stcDC{};
    QSlider* trbPrescale = nullptr;
    QLabel* lblPrescale = nullptr;
    QLabel* lblFrequency = nullptr;
    QSlider* trbAllOn = nullptr;
    QSlider* trbAllOff = nullptr;
    QLabel* lblAllOnValue = nullptr;
    QLabel* lblAllOffValue = nullptr;
    QLabel* lblAllOnPercent = nullptr;
    QLabel* lblAllOffPercent = nullptr;
    QCheckBox* chbAll_LED_On = nullptr;
    QCheckBox* chbAll_LED_Off = nullptr;
};

extern QPointer<TfrmPCA9685> frmPCA9685;

} // namespace kelmora
