// The monotonic clocks of the test's thread, read through the kernel and moved on by
// qtclock::advance. Defined in the program itself, this clock_gettime is the one Qt, GLib and the
// C++ library call. Only the thread that moves the clock on (the GUI thread, whose event loop runs
// the windows' timers) sees it moved: the other threads keep the kernel's time, among them
// QtTest's watchdog, which would otherwise take virtual seconds for real ones.

#include "support/QtClock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<long long> aheadNs{0};
std::atomic<pthread_t> owner{};

bool monotonic(clockid_t clock) {
    return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW ||
           clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_BOOTTIME;
}
} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* at) noexcept {
    if (syscall(SYS_clock_gettime, clock, at) != 0)
        return -1; // errno set by the call
    const long long ns = aheadNs.load(std::memory_order_acquire);
    if (ns == 0 || !monotonic(clock) || !pthread_equal(pthread_self(), owner.load()))
        return 0;
    at->tv_sec += time_t(ns / 1'000'000'000);
    at->tv_nsec += long(ns % 1'000'000'000);
    if (at->tv_nsec >= 1'000'000'000) {
        at->tv_nsec -= 1'000'000'000;
        ++at->tv_sec;
    }
    return 0;
}

namespace qtclock {

void advance(std::chrono::microseconds step) {
    owner.store(pthread_self());
    aheadNs.fetch_add(std::chrono::nanoseconds(step).count(), std::memory_order_acq_rel);
}

std::chrono::microseconds ahead() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::nanoseconds(aheadNs.load(std::memory_order_acquire)));
}

} // namespace qtclock
