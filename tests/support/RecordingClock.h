#pragma once
// Virtual time that keeps every wait asked of it (in microseconds), and may look at the program
// while each wait begins.

#include "emulator/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <vector>

class RecordingClock : public VirtualClock {
public:
    std::vector<std::uint64_t> sleepsUs;
    std::function<void()> onSleep;

    std::vector<std::uint64_t> sleepsMs() const {
        std::vector<std::uint64_t> ms;
        for (const std::uint64_t us : sleepsUs)
            ms.push_back(us / 1000);
        return ms;
    }
    void sleepUs(std::uint64_t us) override {
        sleepsUs.push_back(us);
        if (onSleep)
            onSleep();
        VirtualClock::sleepUs(us);
    }
};
