#pragma once
// The window of the 8-bit PWM LED drivers (PCA9632/33, PCA9624/34, PCA9622/35, PCA9626): MODE1
// and MODE2 as check boxes with state captions, one slider per channel with hex and percentage
// read-outs, GRPPWM and GRPFREQ, the CHASE register where the chip has one, the LED output lists
// (four LEDs per LEDOUT register), SUBADR1 to SUBADR3 and ALLCALLADR; one register written per
// change under Auto Write, Write All and Read All of the whole set with the auto-increment flag
// (0x80), the software reset call, and the register export where the window has a File menu.
//
// The chips differ only in the row of PwmDriverLayout: the number of channels (and so the
// register map), how the window lays them out, the texts, which failed writes switch Auto Write
// off and whether Read All applies a whole reply whatever its status.

#include "devices/RegisterIo.h"
#include "ui/frame/DeviceWindow.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AutoWriteBox;
class HexByteEdit;
class HtmlCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace kelmora {

namespace PwmDriver {
constexpr std::uint8_t AutoIncrementAll = 0x80;
constexpr std::uint8_t ResetCallAddress = 0x06;

// The registers whose failed single write switches Auto Write off.
enum AutoWriteStop : unsigned {
    StopOnMode = 1,       // MODE1 and MODE2 controls
    StopOnChannel = 2,    // channel sliders (from firstChannelThatStops on)
    StopOnGroup = 4,      // GRPPWM, GRPFREQ
    StopOnChase = 8,      // spnChase
    StopOnLedOut = 16,    // LED lists
    StopOnSubAddress = 32 // sub-address edits
};

// When a mode box shows a caption: as the form opens and after a reset, after the user's click,
// after Read All.
enum class Moment { Start, Click, Read };
// A caption a chip's window shows for a mode box at one moment instead of the family's.
struct ModeCaption {
    const char* box;
    Moment moment;
    const char* set;
    const char* clear;
};

struct Layout {
    const char* caption;
    int channels;
    bool chase = false; // a CHASE register after GRPFREQ (spnChase, btnSendChase)
    // Channels on tabs of eight, then a group tab and an LEDOUT tab (pagRegisters); otherwise
    // the groups "PWM Registers", "Group Registers" and "LED Driver Outputs".
    bool tabbed = false;
    std::span<const char* const> tabTitles{}; // the PWM tabs, the group tab, the LEDOUT tab
    int columnGap = 20;
    bool shortLedTexts = false;                // "LED0: off" rather than "LED0 is off"
    bool ledOutCaption = false;                // grbLEDOUT shows LEDOUT's value
    std::span<const char* const> outneItems{}; // none: no cmbOUTNE and no chbOUTDRV
    const char* channelPercentUnit = " %";
    const char* resetButton = "AdvGlowButton1"; // "Send" in "Software Reset"
    bool resetInTopPanel = false;               // "Reset" beside Read All
    unsigned autoWriteStops = 0;
    int firstChannelThatStops = 0;
    bool applyWholeReplyWhateverStatus = false;
    // MODE1 = 80 + the boxes and MODE2 = 05 + the boxes whenever they are needed (no copies).
    bool modesFromBoxes = false;
    std::span<const ModeCaption> captions{};
    const char* exportTitle = nullptr; // the File menu's export; none without

    constexpr int groupPwm() const { return 2 + channels; }
    constexpr int groupFreq() const { return groupPwm() + 1; }
    constexpr int chaseRegister() const { return chase ? groupFreq() + 1 : -1; }
    constexpr int firstLedOut() const { return groupFreq() + 1 + (chase ? 1 : 0); }
    constexpr int firstSubAddress() const { return firstLedOut() + channels / 4; }
    constexpr int registerCount() const { return firstSubAddress() + 4; }
};

// The registers as the chips come out of power-on or the reset call, as the window shows them
// (MODE1 with the auto-increment flag of its own transfers); CHASE 0.
std::vector<std::uint8_t> startValues(const Layout& layout);
} // namespace PwmDriver

class PwmDriverWindow : public DeviceWindow {
    Q_OBJECT
public:
    // `image` is the window's copy of the chip's registers (layout.registerCount() bytes).
    // `deviceAddress` is the unit's address variable the window talks to; nullptr: the address
    // edit is read at every transfer.
    PwmDriverWindow(MainFrame* frame, const PwmDriver::Layout& layout,
                    std::span<std::uint8_t> image, std::uint8_t* deviceAddress = nullptr);

    const PwmDriver::Layout& layout() const { return layout_; }

    // The launchers' settings: the caption, the OUTNE and OUTDRV controls, the address edit.
    void setOutputControlsShown(bool shown);
    void setAddressText(const QString& text);

    // Applies registers 0x00 on; Auto Write is suspended meanwhile, so nothing is written.
    void UpdateControls(std::span<const std::uint8_t> registers);
    // Every register as the controls show them (MODE1 0x80 + the boxes); nullopt when an edit's
    // text is not hex (the conversion error has been shown).
    std::optional<std::vector<std::uint8_t>> GetRegisterData();

public slots:
    void modeBoxClick(int box);
    void cmbOUTNEChange(int index);
    void trbDCChange(int channel);
    void cmbLEDChange(int list);
    void edtSUBADRChange(int reg, std::uint32_t value);
    void spnChaseChange(int value);
    void btnSendChaseClick();
    void edtAddressExit();
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnSoftwareResetClick();
    void mnuExportClick();
    void ResetAutoWrite();

private:
    void build();
    QWidget* buildTop();
    QGroupBox* buildMode(int reg);
    void buildChannels(QWidget* parent, int first, int count);
    QWidget* buildGroupRegisters(QWidget* parent);
    QWidget* buildLedOut(QWidget* parent);
    QGroupBox* buildAddresses();
    QWidget* buildReset();
    void addSlider(int index, QWidget* parent, const QString& caption, QLabel* hexReadOut,
                   QWidget* readOut);
    void sliderChange(int index, int position);

    std::optional<std::uint8_t> address();
    bool stops(unsigned kind) const { return (layout_.autoWriteStops & kind) != 0; }
    // Writes one register under Auto Write; a failure switches Auto Write off where `stop`.
    void autoWrite(int reg, std::uint8_t value, bool stop);
    TAdapterStatus writeRegister(int reg, std::uint8_t value);
    std::uint8_t composeMode(int reg) const;
    // LEDOUTk from the lists of LEDs 4k to 4k + 3.
    std::uint8_t ledOutValue(int k) const;
    QString modeCaption(int box, bool checked, PwmDriver::Moment moment) const;
    void showMode(int box, bool checked, PwmDriver::Moment moment);
    void showGroupCaptions();
    void applyRegisters(std::span<const std::uint8_t> registers, PwmDriver::Moment moment);

    const PwmDriver::Layout& layout_;
    std::span<std::uint8_t> image_;
    std::uint8_t* deviceAddress_;
    RegisterIo io_;

    HexByteEdit* edtAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QGroupBox* grbLEDOUT = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    QLabel* lblOUTNE = nullptr;
    QComboBox* cmbOUTNE = nullptr;
    QTabWidget* pagRegisters = nullptr;
    std::array<HtmlCheckBox*, 9> modeBoxes{};
    // Channel sliders, then GRPPWM and GRPFREQ, with their read-outs.
    std::vector<QSlider*> sliders;
    std::vector<QLabel*> hexReadOuts;
    std::vector<QWidget*> readOuts;
    std::vector<QComboBox*> cmbLED;
    std::array<HexByteEdit*, 4> addressEdits{}; // SUBADR1 to SUBADR3, ALLCALLADR
    QSpinBox* spnChase = nullptr;
};

} // namespace kelmora
