#pragma once
// What the simulated adapter's firmware ran, against what the host asked its OUT transfers to
// move: every frame the firmware runs must be one frame as the host built it, never the first
// packets of one with bytes of the next.

#include "emulator/SimulatedKit.h"

#include <algorithm>
#include <cstdio>
#include <string>

// "" when every frame the adapter ran (while it recorded) is one the host asked an OUT to move
// whole, else the first that is not, with its length and first bytes.
inline std::string frameOfTwoCommands(const SimAdapter& adapter) {
    const auto& asked = adapter.outsAsked();
    for (const auto& frame : adapter.framesRun()) {
        if (std::find(asked.begin(), asked.end(), frame) != asked.end())
            continue;
        std::string text = "the adapter ran a frame of " + std::to_string(frame.size()) + " bytes:";
        for (std::size_t i = 0; i < std::min<std::size_t>(frame.size(), 12); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", frame[i]);
            text += hex;
        }
        return text + " ...";
    }
    return {};
}
