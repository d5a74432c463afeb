#pragma once
// The LM75A/LM75B window: temperature, configuration register and the two thresholds Thyst and
// TOS of one sensor at an address chosen from eight, with Read All, Write All and Auto Write.

#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class AddressSelector;
class AutoWriteBox;
class QComboBox;
class QLabel;
class QPushButton;
class RegisterIo;
class UpDownButtons;

namespace kelmora {

namespace lm75 {
// The Temp register in steps of 0.125 degC: its 11 high bits as a signed number.
int temperatureEighths(std::uint16_t word);
// A threshold register (Thyst, TOS) in steps of 0.5 degC: its 9 high bits as a signed number.
int thresholdCount(std::uint16_t word);
// The register word of a threshold count (count x 128 as a 16-bit word).
std::uint16_t thresholdWord(int count);
// "25.000°C", "-0.125°C": three decimals in the user's locale.
QString temperatureText(int eighths);
// "75.0°C": one decimal in the user's locale.
QString thresholdText(int count);
// "0x" and four upper-case hex digits.
QString wordText(std::uint16_t word);

constexpr int MinCount = -256; // -128.0 degC
constexpr int MaxCount = 255;  // 127.5 degC
} // namespace lm75

class TfrmLM75A : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "LM75A/LM75B Digital Temperature and Thermal Watchdog";

    explicit TfrmLM75A(MainFrame* frame);
    ~TfrmLM75A() override;

    // The window's copies of the chip's registers.
    std::uint8_t DeviceAddress = 0x90;
    std::uint8_t ConfigRegister = 0;
    int ThystCount = 150;
    int TOSCount = 160;
    std::vector<std::uint8_t> ReplyBuffer = std::vector<std::uint8_t>(3, 0);

    // Transfers; each shows its status and leaves it in ReplyBuffer[0].
    void WriteByte(std::uint8_t subaddress, std::uint8_t DataByte);
    void ReadByte(std::uint8_t subaddress);
    void ReadWord(std::uint8_t subaddress);
    void WriteWord(std::uint8_t subaddress, std::uint8_t high, std::uint8_t low);

public slots:
    void cmbAddressChange(int index);
    void btnReadTempClick();
    void btnReadConfigClick();
    void btnWriteConfigClick();
    void btnReadThystClick();
    void btnWriteThystClick();
    void btnReadTOSClick();
    void btnWriteTOSClick();
    void spnThystTempUpClick();
    void spnThystTempDownClick();
    void spnTOSTempUpClick();
    void spnTOSTempDownClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void cmbShutdownChange();
    void cmbOSModeChange();
    void cmbPolarityChange();
    void cmbOSFaultChange();

private:
    struct Threshold;
    void buildForm();
    void FormCreate();
    void configChanged(QComboBox* list, std::uint8_t mask, int shift);
    void showConfig();
    TAdapterStatus readTemp();
    TAdapterStatus readConfig();
    TAdapterStatus readThreshold(Threshold& threshold);
    TAdapterStatus writeConfig();
    TAdapterStatus writeThreshold(const Threshold& threshold);
    void stepThreshold(Threshold& threshold, int step);
    TAdapterStatus status() const { return ReplyBuffer[0]; }

    RegisterIo* io_ = nullptr;

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QLabel* txtTempHex = nullptr;
    QLabel* txtTemp = nullptr;
    QLabel* txtConfig = nullptr;
    QComboBox* cmbShutdown = nullptr;
    QComboBox* cmbOSMode = nullptr;
    QComboBox* cmbPolarity = nullptr;
    QComboBox* cmbOSFault = nullptr;
    QLabel* txtThystHex = nullptr;
    QLabel* txtThyst = nullptr;
    QLabel* txtTOSHex = nullptr;
    QLabel* txtTOS = nullptr;

    // Thyst and TOS: register, count and read-outs.
    struct Threshold {
        std::uint8_t reg;
        int* count;
        QLabel* hex;
        QLabel* celsius;
    };
    Threshold thyst_{};
    Threshold tos_{};
};

extern QPointer<TfrmLM75A> frmLM75A;

} // namespace kelmora
