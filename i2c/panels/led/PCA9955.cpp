/*
 * Defines the design from which the shared constant-current window builds the PCA9955 window: its
 * mode check boxes, its tab pages and its settings. It also holds frmPCA9955, a QPointer that Qt
 * sets back to null when the window it points to is destroyed.
 */
#include "panels/led/PCA9955.h"

#include "panels/led/CcTexts.h"

namespace kelmora {

QPointer<TfrmPCA9955> frmPCA9955;

namespace {
// Each entry starts with the check box's object name, its register (00 or 01) and its bit mask.
// The cc::Sub and cc::AllCall entries come from the shared texts in CcTexts.h.
constexpr CcModeBox boxes[] = {
    {"chbSleep", 0x00, 0x10, "Normal mode", "Low power mode. Oscillator off.", "Normal mode"},
    cc::Sub(1),
    cc::Sub(2),
    cc::Sub(3),
    cc::AllCall,
    {"chbGroupControl", 0x01, 0x20, cc::Dimming, cc::Blinking, cc::Dimming, nullptr, nullptr,
     cc::Blinking, cc::Dimming},
    {"chbOCH", 0x01, 0x08, "Outputs changed on STOP", "Outputs change on ACK",
     "Outputs changed on STOP", nullptr, nullptr, "Outputs changed on ACK",
     "Outputs changed on STOP"},
    {"chbFault", 0x01, 0x40, "Fault test complete", "Start fault test", "Fault test complete",
     nullptr, nullptr, "Start fault test", "Fault test complete."},
    {"chbOverTemp", 0x01, 0x80, cc::TemperatureOk, cc::TemperatureOk, cc::TemperatureOk, nullptr,
     nullptr, "Over Temperature", cc::TemperatureOk, true},
};
// The two PWM pages carry their first channel, 0 and 8, so the sixteen channels are split over two
// tabs of eight.
constexpr CcPageSpec pages[] = {
    {CcPage::Pwm, "tabPWM0", " PWM 0 to 7 ", 0}, {CcPage::Pwm, "tabPWM8", "PWM 8 to 15", 8},
    {CcPage::LedOut, "tabLEDOUT", "LEDOUT"},     {CcPage::Iref, "tabIREF", "Output Gain"},
    {CcPage::Other, "tabGroup", "Other"},
};
} // namespace

// The designated initializer has to list the fields in the order they are declared. Fields it
// leaves out, such as writeAllAsked and exportTitle, take their default values.
const CcDesign Pca9955Design{
    .caption = "PCA9955 Sixteen-bit Constant Current LED drivers",
    .chip = findConstantCurrentChip("PCA9955"),
    .addressEdit = true,
    .showsErrorFlags = false,
    .mode1Base = -1,
    .mode2Base = -1,
    .modeBoxes = boxes,
    .autoIncrementTexts = {},
    .mode1CaptionsAll = false,
    .mode2ReadStores = true,
    .everyWriteStopsAutoWrite = false,
    .grpFreqDivisor = 24,
    .offsetMaximum = 15,
    .offsetUnit = " nSeconds",
    .grpFreqStart = "0.04 sec",
    .fullAt255 = false,
    .pwmAllNames = {"trbPWM_All", "lblPWM", "lblPWM_All"},
    .pwmAllCaption = "PWMALL",
    .pwmAllFirst = false,
    .pages = pages,
    .errorLists = {},
    .blocks = {},
};

} // namespace kelmora
