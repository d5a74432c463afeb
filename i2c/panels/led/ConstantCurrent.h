#pragma once
// The windows of the constant-current LED drivers PCA9955, PCA9956A and PCA9955A: one
// implementation configured by a design per chip (CcDesign). Per channel a PWM slider and an
// IREF spin edit; LED output states; MODE1 and MODE2 as boxes; group dimming or blinking,
// output delay offset, PWMALL and IREFALL; the sub-addresses; where the chip has them, its error
// flags and the gradation groups. Every control stores its register in the window's register
// copy (`RegisterImage`) and writes it at once under Auto Write; the windows with Write All send
// the copy in two auto-incremented chunks and read it back with Read All.
//
// The copy always holds what the controls show: reads apply a block only on status 0, setting
// controls with Auto Write suspended, so a read never writes back.

#include "devices/RegisterDevice.h"
#include "devices/maps/ConstantCurrentMaps.h"
#include "ui/frame/DeviceWindow.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class AddressSelector;
class AutoWriteBox;
class HexByteEdit;
class HtmlCheckBox;
class QAbstractSpinBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kelmora {

// A MODE1 or MODE2 box: its captions after a user's click, after Read All and after the MODE2
// read (nullptr: the click's captions; for the MODE2 read also: the box is not touched).
struct CcModeBox {
    const char* name;
    std::uint8_t reg;
    std::uint8_t mask;
    const char* start;
    const char* set;
    const char* clear;
    const char* readSet = nullptr;
    const char* readClear = nullptr;
    const char* mode2Set = nullptr;
    const char* mode2Clear = nullptr;
    bool readOnly = false;
};

enum class CcPage { Pwm, LedOut, Iref, Other, Errors, Gradation };
struct CcPageSpec {
    CcPage kind;
    const char* name;
    const char* caption;
    int first = 0; // Pwm: its first channel
};

// One auto-incremented block of Write All and Read All: registers first .. first + count - 1.
struct CcBlock {
    std::uint8_t first;
    std::uint8_t count;
};

struct CcDesign {
    const char* caption;
    const ConstantCurrentChip* chip; // the register map, with the chip's power-on values
    // The address: an edit ("C0", bit 0 cleared in every frame) or a list of the even values
    // 0x02 to 0xFA, less those from listSkipFrom to listSkipTo.
    bool addressEdit;
    std::uint8_t listSkipFrom = 0;
    std::uint8_t listSkipTo = 0;
    bool showsErrorFlags = true; // the error flags' lists and buttons, where the chip has them
    // Registers, by the map.
    int channels = chip->channels;
    int imageSize = chip->registerCount();
    std::uint8_t firstLedOut = chip->at("LEDOUT0");
    std::uint8_t grpPwm = chip->at("GRPPWM");
    std::uint8_t grpFreq = chip->at("GRPFREQ");
    std::uint8_t firstPwm = chip->firstPwm;
    std::uint8_t firstIref = chip->firstIref;
    std::uint8_t offset = chip->at("OFFSET");
    std::uint8_t firstSubAddress = chip->at("SUBADR1"); // SUBADR1 to SUBADR3, then ALLCALLADR
    std::uint8_t pwmAll = chip->pwmAll;
    std::uint8_t irefAll = chip->irefAll;
    std::uint8_t firstErrorFlag = showsErrorFlags ? chip->firstEflag : 0; // 0: none
    std::uint8_t firstGradation =                                         // 0: no gradation groups
        findRegister(chip->registers, "RAMP_RATE_GRP0") ? chip->at("RAMP_RATE_GRP0") : 0;
    // MODE1 and MODE2 as written: the boxes' bits OR'ed onto this base, or (-1) each box
    // setting its bit in the copy.
    int mode1Base;
    int mode2Base;
    std::span<const CcModeBox> modeBoxes;
    std::span<const char* const> autoIncrementTexts; // by MODE1 bits 7-5, after Read All
    bool mode1CaptionsAll;                           // a MODE1 click recaptions every MODE1 box
    bool mode2ReadStores;                            // the MODE2 read stores the value in the copy
    bool everyWriteStopsAutoWrite;                   // else only the value handlers' failed writes
    // Read-outs.
    double grpFreqDivisor;
    int offsetMaximum;
    const char* offsetUnit;
    const char* grpFreqStart;
    bool fullAt255;             // a channel at 255 shows "100 %"
    const char* pwmAllNames[3]; // slider, hex read-out, percent read-out
    const char* pwmAllCaption;
    bool pwmAllFirst; // the "Other" page's columns: PWMALL, GRPPWM, GRPFREQ; else PWMALL last
    std::span<const CcPageSpec> pages;
    std::span<const int> errorLists; // LEDs per error list
    std::array<CcBlock, 2> blocks;   // Write All and Read All; count 0: the window has neither
    // The length the read of the answer to each of Write All's frames asks (the adapter answers
    // with its status byte alone).
    std::size_t writeAllAsked = WriteAnswerAsked;
    const char* exportTitle = nullptr;
};

class ConstantCurrentWindow : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    ConstantCurrentWindow(MainFrame* frame, const CcDesign& design);

    const CcDesign& design() const { return design_; }
    std::span<const std::uint8_t> RegisterImage() const { return image_; }
    RegisterRows registerMap() const override { return device_.map().registers; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return &device_; }
    std::uint8_t DeviceAddress() const { return address_; }

    // Sets the controls of the registers from `first` on to `values` and stores them in the
    // copy, with Auto Write suspended.
    void UpdateControls(std::uint8_t first, std::span<const std::uint8_t> values);
    // The registers the export lists: 0x00 to the last register of Write All.
    std::vector<std::uint8_t> GetRegisterData() const;

public slots:
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnErrorFlagsClick();
    void btnReadMode2Click();
    void btnCLRERRClick();
    void edtAddressExit();
    void mnuExportClick();

private:
    // A gradation control: a bit field of one register (a check box, spin edit or list).
    struct Field {
        std::uint8_t reg;
        std::uint8_t mask;
        QWidget* control;
        QString set; // a check box's captions
        QString clear;
    };
    void build();
    QWidget* buildTop();
    QGroupBox* buildMode(std::uint8_t reg);
    QGroupBox* buildSubAddresses();
    QWidget* buildPwmPage(int first);
    QWidget* buildLedOutPage();
    QWidget* buildIrefPage();
    QWidget* buildOtherPage(bool withErrors);
    QWidget* buildErrorPage();
    QWidget* buildGradationPage();
    QWidget* buildErrorLists(QWidget* parent);
    void buildMenu();
    QSlider* slider(const QString& name, int position, QWidget* parent);

    // Stores `value` in the copy and writes it under Auto Write; `valueHandler`: a slider or
    // spin edit, whose failed write switches Auto Write off.
    void store(std::uint8_t reg, std::uint8_t value, bool valueHandler);
    void modeClick(std::size_t box);
    void ledOutChange(int k);
    void fieldChange(std::size_t field);
    void showRegister(std::uint8_t reg);
    void showMode(std::uint8_t reg, bool afterRead);
    void showModeCaption(std::uint8_t reg);
    void showErrorFlags(int k, std::uint8_t flags);
    void channelReadOut(int channel, int position);

    const CcDesign& design_;
    RegisterIo io_;
    RegisterDevice device_;         // the chip's registers, from their power-on values
    std::span<std::uint8_t> image_; // the device's values by register address
    std::uint8_t address_ = 0x02;

    HexByteEdit* edtAddress = nullptr;
    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    std::vector<HtmlCheckBox*> modeBoxes_;
    std::vector<QComboBox*> cmbLED;
    std::vector<QSlider*> trbDC;
    std::vector<QLabel*> lblDC;
    std::vector<QLabel*> stcDC;
    std::vector<QSpinBox*> spnIREF;
    QSlider* trbGRPPWM = nullptr;
    QSlider* trbGRPFREQ = nullptr;
    QSlider* trbPWMAll = nullptr;
    QSpinBox* spnOffset = nullptr;
    QSpinBox* spnIREFALL = nullptr;
    std::array<HexByteEdit*, 4> subAddressEdits{};
    std::vector<QTableWidget*> errorLists_;
    std::vector<Field> fields_;
};

} // namespace kelmora
