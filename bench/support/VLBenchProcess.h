#pragma once

// What the benchmarks read of their own process: wall time and resident memory.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

using VLBenchClock = std::chrono::steady_clock;

// Seconds of wall time since `start`.
inline double VLSecondsSince(VLBenchClock::time_point start)
{
    return std::chrono::duration<double>(VLBenchClock::now() - start).count();
}

// The process's resident memory now (VmRSS), in KiB; 0 when it cannot be read.
inline long VLResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}
