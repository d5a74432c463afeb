/*
 * Caption texts and mode-box descriptions shared by the constant-current driver windows. They
 * cover the fixed status lines, the two HTML captions for the LED output state, the All Call box,
 * a builder for the three subaddress boxes and the auto-increment read-out texts.
 */
#pragma once
// The captions the constant-current driver windows share.

#include "panels/led/ConstantCurrent.h"

namespace kelmora::cc {

constexpr const char* Blinking = "Group control = blinking";
constexpr const char* Dimming = "Group control = dimming";
constexpr const char* TemperatureOk = "Temperature O.K.";
constexpr const char* NoErrorHtml = "<FONT color=\"#008040\">No error at LED outputs</FONT>";
constexpr const char* ErrorHtml = "<FONT color=\"#FF0000\">Error at LED outputs</FONT>";

// MODE1 (register 0x00) bit 0. Its start caption is the set caption, so the box opens saying it
// responds.
constexpr CcModeBox AllCall{"chbAllCall",
                            0x00,
                            0x01,
                            "Responds to All Call addresses",
                            "Responds to All Call addresses",
                            "Does not respond to All Call addresses"};

// SUBADRn's box (checked at start for SUBADR1 only).
constexpr CcModeBox Sub(int n) {
    constexpr const char* set[] = {"Responds to subaddress 1", "Responds to subaddress 2",
                                   "Responds to subaddress 3"};
    constexpr const char* clear[] = {"Does not respond to subaddress 1",
                                     "Does not respond to subaddress 2",
                                     "Does not respond to subaddress 3"};
    constexpr const char* names[] = {"chbSUB1", "chbSUB2", "chbSUB3"};
    // n must be 1 to 3, because it indexes the three-entry arrays at n - 1. The mask is 0x10 >> n,
    // so n = 1, 2 and 3 give 0x08, 0x04 and 0x02.
    return {names[n - 1],
            0x00,
            static_cast<std::uint8_t>(0x10 >> n),
            n == 1 ? set[0] : clear[n - 1],
            set[n - 1],
            clear[n - 1]};
}

// MODE1 bits 7-5 after Read All: PCA9956A's and PCA9955A's last two texts differ.
constexpr const char* AutoIncrementNone = "Auto-Increment:  None";
constexpr const char* AutoIncrementAll = "Auto-Increment:  All registers";
constexpr const char* AutoIncrementBrightness = "Auto-Increment:  Brightness registers only";

} // namespace kelmora::cc
