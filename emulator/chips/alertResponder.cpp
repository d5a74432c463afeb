/*
 * Answers the SMBus alert response read by scanning addresses 0 to 127 in order for a flagged
 * expander that answers alerts; addAlertResponder puts it on a bus only where 0Ch is free and some
 * flagged expander is present.
 */
#include "emulator/chips/alertResponder.h"

#include "emulator/chips/flaggedExpanders.h"

#include <memory>

bool AlertResponder::start(std::uint8_t, bool read) {
    if (!read)
        return false;
    for (unsigned a = 0; a < 128; ++a)
        if (auto* chip =
                dynamic_cast<FlaggedExpander*>(bus_.deviceAt(static_cast<std::uint8_t>(a))))
            if (chip->answersAlert()) {
                // The answer is the 7-bit address shifted left with bit 0 clear: a chip at 20h
                // gives 40h.
                answer_ = static_cast<std::uint8_t>(a << 1);
                return true;
            }
    return false;
}

std::uint8_t AlertResponder::read() {
    return answer_;
}

void addAlertResponder(I2cBus& bus) {
    if (bus.deviceAt(AlertResponder::Address))
        return;
    for (unsigned a = 0; a < 128; ++a)
        if (dynamic_cast<FlaggedExpander*>(bus.deviceAt(static_cast<std::uint8_t>(a)))) {
            bus.add(AlertResponder::Address, std::make_unique<AlertResponder>(bus));
            return;
        }
}
