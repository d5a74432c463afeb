#pragma once
// The window of the 8-bit PWM LED drivers (PCA9632/33, PCA9624/34, PCA9622/35, PCA9626): MODE1
// and MODE2 as check boxes with state captions, one slider per channel with hex and percentage
// read-outs, GRPPWM and GRPFREQ, the CHASE register where the chip has one, the LED output lists
// (four LEDs per LEDOUT register), SUBADR1 to SUBADR3 and ALLCALLADR; one register written per
// change under Auto Write, Write All and Read All of the whole set with the auto-increment flag
// (0x80), the software reset call, and the register export where the window has a File menu.
//
// The chips differ only in the row of PwmDriverLayout: the chip whose register map the window
// shows (its row in devices/maps/PwmDriverMaps.h, which the simulated chip reads too), how the
// window lays the registers out, the texts, which failed writes switch Auto Write off, how long a
// read of Write All's answer is and whether Read All applies a whole reply whatever its status. The
// values live in the unit's RegisterDevice; the unit's register array is a view of it.

#include "devices/RegisterDevice.h"
#include "devices/maps/PwmDriverMaps.h"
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
    const PwmDriverChip* chip; // the register map
    int channels = chip->channels;
    bool chase = chip->chase; // a CHASE register after GRPFREQ (spnChase, btnSendChase)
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
    // The length the read of the answer to Write All's frame asks (the adapter answers with its
    // status byte alone).
    std::size_t writeAllAsked = WriteAnswerAsked;
    // MODE1 = 80 + the boxes and MODE2 = 05 + the boxes whenever they are needed (no copies).
    bool modesFromBoxes = false;
    std::span<const ModeCaption> captions{};
    const char* exportTitle = nullptr; // the File menu's export; none without

    constexpr int groupPwm() const { return at("GRPPWM"); }
    constexpr int groupFreq() const { return at("GRPFREQ"); }
    constexpr int chaseRegister() const { return at("CHASE"); } // -1: none
    constexpr int firstLedOut() const { return at("LEDOUT0"); }
    constexpr int firstSubAddress() const { return at("SUBADR1"); }
    constexpr int registerCount() const { return addressSpan(chip->registers); }
    constexpr int at(std::string_view reg) const { return registerAddress(chip->registers, reg); }
};

// The unit's registers of a window of `layout`: the chip's map at its power-on values.
RegisterDevice registerDevice(const Layout& layout);
// The registers as the chips come out of power-on or the reset call, as the window shows them
// (MODE1 with the auto-increment flag of its own transfers).
template <std::size_t Count>
constexpr std::array<std::uint8_t, Count> shownPowerOn(const PwmDriverChip& chip) {
    std::array<std::uint8_t, Count> values{};
    for (const RegisterDef& row : chip.registers)
        values[row.address] = static_cast<std::uint8_t>(row.reset);
    values[0] |= AutoIncrementAll; // MODE1
    return values;
}
std::vector<std::uint8_t> startValues(const Layout& layout);
} // namespace PwmDriver

class PwmDriverWindow : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    // `device` holds the unit's registers (made by PwmDriver::registerDevice(layout)); the
    // window transfers through it while open. `deviceAddress` is the unit's address variable the
    // window talks to; nullptr: the address edit is read at every transfer.
    PwmDriverWindow(MainFrame* frame, const PwmDriver::Layout& layout, RegisterDevice& device,
                    std::uint8_t* deviceAddress = nullptr);
    ~PwmDriverWindow() override;

    const PwmDriver::Layout& layout() const { return layout_; }
    RegisterRows registerMap() const override { return device_.map().registers; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return &device_; }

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
    // Writes the held value of one register under Auto Write; a failure switches Auto Write off
    // where `stop`.
    void autoWrite(int reg, bool stop);
    TAdapterStatus writeRegister(int reg, std::uint8_t value);
    std::uint8_t composeMode(int reg) const;
    // LEDOUTk from the lists of LEDs 4k to 4k + 3.
    std::uint8_t ledOutValue(int k) const;
    QString modeCaption(int box, bool checked, PwmDriver::Moment moment) const;
    void showMode(int box, bool checked, PwmDriver::Moment moment);
    void showGroupCaptions();
    void applyRegisters(std::span<const std::uint8_t> registers, PwmDriver::Moment moment);

    const PwmDriver::Layout& layout_;
    RegisterDevice& device_;
    std::span<std::uint8_t> image_; // the device's values by register address
    std::uint8_t* deviceAddress_;
    RegisterIo& io_; // the device's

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
