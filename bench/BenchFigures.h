#pragma once

// What the list benchmarks print: the median and minimum of repeated timings, one line per
// figure with its goal.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct Stats
{
    double Median = 0;
    double Minimum = 0;
};

inline Stats Of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values[values.size() / 2], values.front()};
}

inline void PrintFigure(int receipts, const char *name, const std::vector<double> &values, const char *unit,
                        const char *goal)
{
    const Stats stats = Of(values);
    std::printf("%8d  %-44s median %9.3f  min %9.3f %-3s %s\n", receipts, name, stats.Median, stats.Minimum,
                unit, goal);
    std::fflush(stdout);
}

inline double TimeMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}
