#pragma once
// Virtual time that keeps every wait the program asks of it (in microseconds), and may look at
// the program while each wait begins. The simulated adapter and its chips take the clock itself,
// the program its view program(): the adapter's own waits (a reply coming when its frame has run
// on the bus) pass the time without being kept.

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
    // The program's clock.
    Clock& program() { return program_; }

private:
    class Program : public Clock {
    public:
        explicit Program(RecordingClock& time) : time_(time) {}
        std::uint64_t nowUs() const override { return time_.nowUs(); }
        void sleepUs(std::uint64_t us) override {
            time_.sleepsUs.push_back(us);
            if (time_.onSleep)
                time_.onSleep();
            time_.sleepUs(us);
        }

    private:
        RecordingClock& time_;
    };
    Program program_{*this};
};
