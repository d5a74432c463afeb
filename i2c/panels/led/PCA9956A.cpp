/*
 * Defines the design from which the shared constant-current window builds the 24-channel PCA9956A
 * window: mode check boxes, Auto-Increment captions, seven tab pages, two error lists, two
 * register blocks and an export title. The open window is kept in the QPointer frmPCA9956A.
 */
#include "panels/led/PCA9956A.h"

#include "panels/led/CcTexts.h"

namespace kelmora {

QPointer<TfrmPCA9956A> frmPCA9956A;

namespace {
// These two coloured captions are shared by several states of the Sleep box, so each is written
// out only once.
constexpr const char* sleepOn = "<FONT color=\"#FF0000\">Sleep enabled (oscillator off).</FONT>";
constexpr const char* sleepOff = "<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>";
// The Sleep entry uses sleepOff for three of its states and sleepOn for one, plus a separate
// low-power text. The Error entry uses cc::ErrorHtml and cc::NoErrorHtml for all of its states.
constexpr CcModeBox boxes[] = {
    {"chbSleep", 0x00, 0x10, sleepOff, sleepOn, sleepOff,
     "<FONT color=\"#FF0000\">Low power mode (oscillator off).</FONT>", sleepOff},
    cc::Sub(1),
    cc::Sub(2),
    cc::Sub(3),
    cc::AllCall,
    {"chbGroupControl", 0x01, 0x20, cc::Dimming, cc::Blinking, cc::Dimming, nullptr, nullptr,
     cc::Blinking, cc::Dimming},
    {"chbOCH", 0x01, 0x08, "Outputs changed on STOP", "Outputs change on ACK",
     "Outputs changed on STOP", "Outputs changed on ACK", "Outputs change on STOP",
     "Outputs change on ACK", "Outputs change on STOP"},
    {"chbOverTemp", 0x01, 0x80, cc::TemperatureOk, cc::TemperatureOk, cc::TemperatureOk,
     "Over temperature condition", cc::TemperatureOk, "Over Temperature", cc::TemperatureOk, true},
    {"chbError", 0x01, 0x40, cc::NoErrorHtml, cc::NoErrorHtml, cc::NoErrorHtml, cc::ErrorHtml,
     cc::NoErrorHtml, cc::ErrorHtml, cc::NoErrorHtml, true},
};
// Eight captions, one for each three-bit value; only the last two differ from the PCA9955A texts.
constexpr const char* autoIncrement[] = {
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementNone,
    cc::AutoIncrementAll,
    cc::AutoIncrementBrightness,
    "Auto-Increment:  Auto-Increment for MODE1 to IREF23",
    "Auto-Increment:  Individual/global registers (08h to 21h)",
};
// LEDOUT comes first here. The three PWM pages start at channels 0, 8 and 16, which covers 24
// channels in tabs of eight.
constexpr CcPageSpec pages[] = {
    {CcPage::LedOut, "tabLEDOUT", "LEDOUT"},     {CcPage::Pwm, "tabPWM0", "PWM 0 to 7", 0},
    {CcPage::Pwm, "tabPWM8", "PWM 8 to 15", 8},  {CcPage::Pwm, "tabPWM16", "PWM 16 to 23", 16},
    {CcPage::Errors, "tabGroup", "Error Flags"}, {CcPage::Iref, "tabIREF", "Gain Control"},
    {CcPage::Other, "tabOther", "Other"},
};
// Two error lists of twelve, 24 entries in all, the same number as the channels on the PWM pages.
constexpr int errorLists[] = {12, 12};
} // namespace

// Unlike the other two designs, this one sets both mode bases, turns on everyWriteStopsAutoWrite
// and sets exportTitle. The blocks chain in the same way: 0x00 + 0x22 gives the second block's
// start 0x22, and 0x22 + 0x1D = 0x3F.
const CcDesign Pca9956aDesign{
    .caption = "PCA9956A  24-bit 57 mA/20 V constant current LED driver",
    .chip = findConstantCurrentChip("PCA9956A"),
    .addressEdit = false,
    .mode1Base = 0x80,
    .mode2Base = 0x05,
    .modeBoxes = boxes,
    .autoIncrementTexts = autoIncrement,
    .mode1CaptionsAll = true,
    .mode2ReadStores = false,
    .everyWriteStopsAutoWrite = true,
    .grpFreqDivisor = 15.26,
    .offsetMaximum = 11,
    .offsetUnit = " \u00b5seconds",
    .grpFreqStart = "0.07 sec",
    .fullAt255 = false,
    .pwmAllNames = {"trbPWMALL", "lblPWMALL", "stcDCPWMALL"},
    .pwmAllCaption = "PWMALL",
    .pwmAllFirst = true,
    .pages = pages,
    .errorLists = errorLists,
    .blocks = {CcBlock{0x00, 0x22}, CcBlock{0x22, 0x1D}},
    .writeAllAsked = 1,
    .exportTitle = "PCA9956A Data File",
};

} // namespace kelmora
