#pragma once
// Virtual time for tests and the simulated adapter: nothing ever sleeps, sleepUs only moves the
// clock on. Safe to use from several threads.

#include "link/Clock.h"

#include <atomic>
#include <cstdint>

class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::uint64_t startUs = 0) : nowUs_(startUs) {}

    std::uint64_t nowUs() const override { return nowUs_.load(std::memory_order_acquire); }
    void sleepUs(std::uint64_t us) override { nowUs_.fetch_add(us, std::memory_order_acq_rel); }

private:
    std::atomic<std::uint64_t> nowUs_;
};
