#pragma once
// The read-outs of the LED controller windows: the conversions of prescaler, PWM and group
// registers into seconds, hertz and percent, shown with fixedText().

#include "ui/blocks/Readouts.h"

#include <cstdint>

namespace kelmora {

// Blink channels of the LED selector chips: a prescaler value p gives a period of (p + 1) / K
// seconds and a frequency of K / (p + 1) hertz, K being the chip's time base.
double blinkPeriod(std::uint8_t prescaler, int timeBase);
double blinkFrequency(std::uint8_t prescaler, int timeBase);
// Duty cycle in percent of a PWM value p: p / 256 x 100, or 100 minus that where `inverse`.
double dutyCycle(std::uint8_t pwm, bool inverse = false);
// Period of the group blinking of the PWM LED drivers: (p + 1) / 24 seconds.
double groupBlinkPeriod(std::uint8_t grpfreq);

} // namespace kelmora
