/*
 * Defines the design from which the shared constant-current window builds the PCA9955A window. It
 * gives the mode check boxes, the Auto-Increment captions, the tab pages with Gradation Control,
 * one error list and two register blocks, and keeps the open window in the QPointer frmPCA9955A.
 */
#include "panels/led/PCA9955A.h"

#include "panels/led/CcTexts.h"

namespace kelmora {

QPointer<TfrmPCA9955A> frmPCA9955A;

namespace {
// Compared with the PCA9955 table, the Sleep and OCH entries here carry extra captions. EXP_EN
// (bit 0x04) takes the place of the fault-test box, and an Error box on bit 0x40 is added; it ends
// with true, like the over-temperature box.
constexpr CcModeBox boxes[] = {
    {"chbSleep", 0x00, 0x10, "Normal mode", "Low power mode. Oscillator off.", "Normal mode",
     "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>",
     "<FONT color=\"#008000\">Normal mode</FONT>"},
    cc::Sub(1),
    cc::Sub(2),
    cc::Sub(3),
    cc::AllCall,
    {"chbGroupControl", 0x01, 0x20, cc::Dimming, cc::Blinking, cc::Dimming, nullptr, nullptr,
     cc::Blinking, cc::Dimming},
    {"chbOCH", 0x01, 0x08, "Outputs changed on STOP", "Outputs change on ACK",
     "Outputs change on STOP", "Outputs changed on ACK", "Outputs change on STOP",
     "Outputs change on ACK", "Outputs change on STOP"},
    {"chbEXP_EN", 0x01, 0x04, "Linear gradation adjustment", "Exponential gradation adjustment",
     "Linear gradation adjustment", nullptr, nullptr, "Exponential gradation adjustment",
     "Linear gradation adjustment"},
    {"chbOverTemp", 0x01, 0x80, cc::TemperatureOk, cc::TemperatureOk, cc::TemperatureOk,
     "Over temperature condition", cc::TemperatureOk, "Over Temperature", cc::TemperatureOk, true},
    {"chbError", 0x01, 0x40, cc::NoErrorHtml, cc::NoErrorHtml, cc::NoErrorHtml,
     "Open/short detected", "No error", cc::ErrorHtml, cc::NoErrorHtml, true},
};
// There are eight captions, one for each three-bit value. The first four are all "None".
constexpr const char* autoIncrement[] = {
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementAll,
    cc::AutoIncrementBrightness,
    "Auto-Increment:  Global control registers only",
    "Auto-Increment:  Individual/global control registers only",
};
// There are six pages. Besides the two PWM tabs of eight channels (first channels 0 and 8),
// Gradation Control sits between Output Gain and Other.
constexpr CcPageSpec pages[] = {
    {CcPage::Pwm, "tabPWM0", " PWM 0 to 7 ", 0},
    {CcPage::Pwm, "tabPWM8", "PWM 8 to 15", 8},
    {CcPage::LedOut, "tabLEDOUT", "LEDOUT"},
    {CcPage::Iref, "tabIREF", "Output Gain"},
    {CcPage::Gradation, "tabGradControl", "Gradation Control"},
    {CcPage::Other, "tabGroup", "Other"},
};
// A single error list with sixteen entries, one for each of the chip's sixteen channels.
constexpr int errorLists[] = {16};
} // namespace

// The second block begins at 0x28, which is the start of the first block (0x00) plus its second
// number (0x28); its own numbers add up to 0x28 + 0x1C = 0x44. The skip range D0 to DE and the
// divisor 15.26 differ from the PCA9955 design.
const CcDesign Pca9955aDesign{
    .caption = "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver",
    .chip = findConstantCurrentChip("PCA9955A"),
    .addressEdit = false,
    .listSkipFrom = 0xD0,
    .listSkipTo = 0xDE,
    .mode1Base = -1,
    .mode2Base = -1,
    .modeBoxes = boxes,
    .autoIncrementTexts = autoIncrement,
    .mode1CaptionsAll = false,
    .mode2ReadStores = false,
    .everyWriteStopsAutoWrite = false,
    .grpFreqDivisor = 15.26,
    .offsetMaximum = 15,
    .offsetUnit = " \u00b5seconds",
    .grpFreqStart = "0.07 sec",
    .fullAt255 = true,
    .pwmAllNames = {"trbPWM_All", "lblPWM", "lblPWM_All"},
    .pwmAllCaption = "PWMALL",
    .pwmAllFirst = false,
    .pages = pages,
    .errorLists = errorLists,
    .blocks = {CcBlock{0x00, 0x28}, CcBlock{0x28, 0x1C}},
    .writeAllAsked = 1,
};

} // namespace kelmora
