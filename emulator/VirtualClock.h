#pragma once
// Virtual time for tests and the simulated adapter: nothing ever sleeps, sleepUs only moves the
// clock on. Safe to use from several threads.

#include "link/Clock.h"

#include <atomic>
#include <cstdint>

class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::uint64_t startUs = 0) : nowUs_(startUs) {}

    std::uint64_t nowUs() const override {
        return nowUs_.load(std::memory_order_acquire) + leadUs_.load(std::memory_order_acquire);
    }
    void sleepUs(std::uint64_t us) override { nowUs_.fetch_add(us, std::memory_order_acq_rel); }
    // While a simulated adapter runs a frame on its bus (all at once, as the frame is taken),
    // the chips see the time of the bit they are at: the clock reads `us` ahead until set back
    // to 0.
    void setLeadUs(std::uint64_t us) { leadUs_.store(us, std::memory_order_release); }

private:
    std::atomic<std::uint64_t> nowUs_;
    std::atomic<std::uint64_t> leadUs_{0};
};
