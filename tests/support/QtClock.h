#pragma once
// Virtual time for Qt's own timers: the monotonic clock the event loop of the test's thread reads
// (QTimer, startTimer, a delayed single shot, QElapsedTimer) is moved on by the test, so that a
// timer falls due without any real waiting; other threads keep the kernel's time. Only in a test
// program that has support/QtClock.cpp among its own sources: it takes the place of the C library's
// clock_gettime for the whole process.
//
//   qtclock::advance(std::chrono::seconds(1));   // every timer due within the second is due now
//   QCoreApplication::processEvents();           // and fires

#include <chrono>

namespace qtclock {

// Moves the monotonic clocks of the calling thread on by `step` (always the same thread).
void advance(std::chrono::microseconds step);

// How far the clocks were moved on so far.
std::chrono::microseconds ahead();

} // namespace qtclock
