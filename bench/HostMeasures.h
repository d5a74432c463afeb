#pragma once
// What the benchmarks measure of the host besides wall time.

#include <ctime>
#include <fstream>

// Resident memory of the process in bytes.
inline double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// CPU time of this thread in microseconds: the host's work, whatever else the machine runs
// meanwhile (the simulated adapter answers on this thread too).
inline double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
