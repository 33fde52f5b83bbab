#pragma once

#include <cstdio>
#include <ctime>
#include <unistd.h>

// Writes the monotonic clock in nanoseconds and leaves at once, so that a start is measured
// and not the exit (bench_startup reads the number).
[[noreturn]] inline void WritePaintTimeAndLeave()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    _exit(0);
}
