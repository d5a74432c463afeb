/*
 * Fixed tables of numbered register names, each indexed by a channel, LED or register number so a
 * map builder can name its n-th row as Table[n] inside a constant-expression loop.
 */
#pragma once
// Numbered register names the family maps share: "PWM0" to "PWM23" and the like.

#include <string_view>

namespace registernames {

// Twenty-four entries, matching the Channels <= 24 limit in pwmdriver::makeMap.
inline constexpr std::string_view Pwm[] = {"PWM0",  "PWM1",  "PWM2",  "PWM3",  "PWM4",  "PWM5",
                                           "PWM6",  "PWM7",  "PWM8",  "PWM9",  "PWM10", "PWM11",
                                           "PWM12", "PWM13", "PWM14", "PWM15", "PWM16", "PWM17",
                                           "PWM18", "PWM19", "PWM20", "PWM21", "PWM22", "PWM23"};
inline constexpr std::string_view Iref[] = {
    "IREF0",  "IREF1",  "IREF2",  "IREF3",  "IREF4",  "IREF5",  "IREF6",  "IREF7",
    "IREF8",  "IREF9",  "IREF10", "IREF11", "IREF12", "IREF13", "IREF14", "IREF15",
    "IREF16", "IREF17", "IREF18", "IREF19", "IREF20", "IREF21", "IREF22", "IREF23"};
// One LEDOUT per four channels: 24 / 4 = 6 covers the largest PWM map.
inline constexpr std::string_view LedOut[] = {"LEDOUT0", "LEDOUT1", "LEDOUT2",
                                              "LEDOUT3", "LEDOUT4", "LEDOUT5"};
inline constexpr std::string_view ErrorFlag[] = {"EFLAG0", "EFLAG1", "EFLAG2",
                                                 "EFLAG3", "EFLAG4", "EFLAG5"};
// Order matters: pca9685::makeMap puts entry n at address 0x02 + n, so ALLCALLADR lands at 0x05.
inline constexpr std::string_view SubAddress[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};

// Sixteen entries, one per PCA9685 output (pca9685::Leds), paired with LedOff by index.
inline constexpr std::string_view LedOn[] = {
    "LED0_ON", "LED1_ON", "LED2_ON",  "LED3_ON",  "LED4_ON",  "LED5_ON",  "LED6_ON",  "LED7_ON",
    "LED8_ON", "LED9_ON", "LED10_ON", "LED11_ON", "LED12_ON", "LED13_ON", "LED14_ON", "LED15_ON"};
inline constexpr std::string_view LedOff[] = {"LED0_OFF",  "LED1_OFF",  "LED2_OFF",  "LED3_OFF",
                                              "LED4_OFF",  "LED5_OFF",  "LED6_OFF",  "LED7_OFF",
                                              "LED8_OFF",  "LED9_OFF",  "LED10_OFF", "LED11_OFF",
                                              "LED12_OFF", "LED13_OFF", "LED14_OFF", "LED15_OFF"};

} // namespace registernames
