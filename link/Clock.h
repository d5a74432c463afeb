#pragma once
// The clock seam: every wait of the programs (write cycles, message delays, polling) goes through
// it, so tests run on virtual time and the simulated adapter ticks with the same clock.

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since an arbitrary start.
    virtual std::uint64_t nowUs() const = 0;
    virtual void sleepUs(std::uint64_t us) = 0;
    void sleepMs(std::uint64_t ms) { sleepUs(ms * 1000); }
};

// Real time: steady clock and a precise sleep (sub-millisecond where asked).
class RealClock : public Clock {
public:
    std::uint64_t nowUs() const override;
    void sleepUs(std::uint64_t us) override;
};

// The program-wide clock; a RealClock unless a test or the simulator installs another.
Clock& programClock();
// Installs `clock` (not owned; nullptr restores the real clock).
void setProgramClock(Clock* clock);
