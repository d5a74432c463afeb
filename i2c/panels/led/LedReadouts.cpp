/*
 * Converts register values into the read-outs' seconds, hertz and percent, one formula each.
 */
#include "panels/led/LedReadouts.h"

namespace kelmora {

double blinkPeriod(std::uint8_t prescaler, int timeBase) {
    return (prescaler + 1.0) / timeBase;
}

double blinkFrequency(std::uint8_t prescaler, int timeBase) {
    return timeBase / (prescaler + 1.0);
}

double dutyCycle(std::uint8_t pwm, bool inverse) {
    // For example, pwm 128 gives 50.0 %, and 255 gives 99.609 %, never 100.
    const double percent = pwm / 256.0 * 100.0;
    return inverse ? 100.0 - percent : percent;
}

double groupBlinkPeriod(std::uint8_t grpfreq) {
    return (grpfreq + 1.0) / 24.0;
}

} // namespace kelmora
