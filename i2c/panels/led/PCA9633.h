#pragma once
// The window of the four-channel PWM LED drivers PCA9632 and PCA9633: MODE1, MODE2, PWM0 to
// PWM3, GRPPWM, GRPFREQ, LEDOUT, SUBADR1 to SUBADR3 and ALLCALLADR (registers 0x00 to 0x0C) as
// controls, one register written per change under Auto Write, Write All and Read All of the
// whole set with the chips' auto-increment flag (0x80), and the software reset call.

#include "devices/RegisterIo.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>

class AutoWriteBox;
class HexByteEdit;
class HtmlCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace kelmora {

namespace PCA9633 {
// The chip's 8-bit write address and the window's copies of MODE1, MODE2 and LEDOUT.
extern std::uint8_t DeviceAddress;
extern std::uint8_t Mode1Register;
extern std::uint8_t Mode2Register;
extern std::uint8_t LedOutRegister;

constexpr std::uint8_t AutoIncrementAll = 0x80;
constexpr std::uint8_t ResetCallAddress = 0x06;
constexpr int RegisterCount = 13;
// Power-on values of registers 0x00 to 0x0C as the window shows them (MODE1 with the
// auto-increment bits of its own transfers).
constexpr std::array<std::uint8_t, RegisterCount> PowerOn{0x91, 0x05, 0x00, 0x00, 0x00, 0x00, 0xFF,
                                                          0x00, 0x00, 0xE2, 0xE4, 0xE8, 0xE0};
} // namespace PCA9633

class TfrmPCA9633 : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9633(MainFrame* frame);

    // Applies registers 0x00 to 0x0C; Auto Write is suspended meanwhile, so nothing is written.
    void UpdateControls(const std::array<std::uint8_t, PCA9633::RegisterCount>& registers);

public slots:
    void modeBoxClick(int box);
    void cmbOUTNEChange(int index);
    void cmbLEDChange();
    void edtSUBADRChange(int reg, std::uint32_t value);
    void edtAddressExit();
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnSoftwareResetClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void build();
    QWidget* buildTop();
    QGroupBox* buildMode1();
    QGroupBox* buildMode2();
    QGroupBox* buildPwm();
    QGroupBox* buildGroupRegisters();
    QGroupBox* buildLedOut();
    QGroupBox* buildAddresses();
    QGroupBox* buildReset();
    QSlider* trackBar(int reg, const QString& name, const QString& caption, int position,
                      QLabel* hexReadOut, QWidget* readOut, QWidget* parent);
    void trackChange(int reg, int position);
    void showMode(int box, bool checked, bool afterRead);
    void showGroupCaptions();
    void showAutoIncrement(std::uint8_t mode1);
    // Sets every control to `registers` (0x00 to 0x0C) with Auto Write suspended.
    void applyRegisters(const std::array<std::uint8_t, PCA9633::RegisterCount>& registers,
                        bool afterRead);
    std::uint8_t& copyOf(int reg);
    TAdapterStatus writeRegister(int reg, std::uint8_t value);

    // Every transfer of the window: single registers, Write All, Read All and the reset call.
    RegisterIo io_;

    HexByteEdit* edtAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QGroupBox* grbLEDOUT = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    std::array<HtmlCheckBox*, 9> modeBoxes{};
    QComboBox* cmbOUTNE = nullptr;
    std::array<QSlider*, 6> sliders{}; // PWM0 to PWM3, GRPPWM, GRPFREQ
    std::array<QLabel*, 6> hexReadOuts{};
    std::array<QWidget*, 6> readOuts{};
    std::array<QComboBox*, 4> cmbLED{};
    std::array<HexByteEdit*, 4> addressEdits{}; // SUBADR1 to SUBADR3, ALLCALLADR
};

extern QPointer<TfrmPCA9633> frmPCA9633;

} // namespace kelmora
