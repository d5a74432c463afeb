/*
 * Supplies the real steady clock and the program-wide clock pointer that every wait goes through;
 * setProgramClock swaps it and nullptr returns to the real one.
 */
#include "link/Clock.h"

#include <chrono>
#include <thread>

std::uint64_t RealClock::nowUs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::sleepUs(std::uint64_t us) {
    if (us == 0)
        return;
    // Sleep most of the time, then spin the last stretch for sub-millisecond precision.
    const std::uint64_t end = nowUs() + us;
    // Waits above 2 ms sleep all but the last millisecond, then spin with yields; 5000 us sleeps
    // 4000 and spins the rest.
    if (us > 2000)
        std::this_thread::sleep_for(std::chrono::microseconds(us - 1000));
    while (nowUs() < end)
        std::this_thread::yield();
}

namespace {
RealClock realClock;
Clock* currentClock = &realClock;
} // namespace

Clock& programClock() {
    return *currentClock;
}

void setProgramClock(Clock* clock) {
    currentClock = clock ? clock : &realClock;
}
