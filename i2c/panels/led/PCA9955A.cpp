#include "panels/led/PCA9955A.h"

#include "panels/led/CcTexts.h"

namespace kelmora {

QPointer<TfrmPCA9955A> frmPCA9955A;

namespace {
constexpr CcStart start[] = {
    {0x00, 0x89}, {0x01, 0x01}, {0x02, 0xAA}, {0x03, 0xAA}, {0x04, 0xAA},
    {0x05, 0xAA}, {0x06, 0xFF}, {0x3B, 0x55}, {0x3C, 0xAA}, {0x3D, 0xFF},
    {0x3F, 0x08}, {0x40, 0xEC}, {0x41, 0xEC}, {0x42, 0xEC}, {0x43, 0xE0},
};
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
constexpr CcPageSpec pages[] = {
    {CcPage::Pwm, "tabPWM0", " PWM 0 to 7 ", 0},
    {CcPage::Pwm, "tabPWM8", "PWM 8 to 15", 8},
    {CcPage::LedOut, "tabLEDOUT", "LEDOUT"},
    {CcPage::Iref, "tabIREF", "Output Gain"},
    {CcPage::Gradation, "tabGradControl", "Gradation Control"},
    {CcPage::Other, "tabGroup", "Other"},
};
constexpr int errorLists[] = {16};
} // namespace

const CcDesign Pca9955aDesign{
    .caption = "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver",
    .channels = 16,
    .imageSize = 0x4A,
    .addressEdit = false,
    .listSkipFrom = 0xD0,
    .listSkipTo = 0xDE,
    .firstLedOut = 0x02,
    .grpPwm = 0x06,
    .grpFreq = 0x07,
    .firstPwm = 0x08,
    .firstIref = 0x18,
    .offset = 0x3F,
    .firstSubAddress = 0x40,
    .pwmAll = 0x44,
    .irefAll = 0x45,
    .firstErrorFlag = 0x46,
    .firstGradation = 0x28,
    .start = start,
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
};

} // namespace kelmora
