#pragma once

// What the list benchmarks print: the median and minimum of repeated timings, one line per
// figure with its goal.
#include <QByteArray>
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

// The command line of a list benchmark: receipt counts, and "--repetitions n".
struct BenchArguments
{
    std::vector<int> Sizes;
    int Repetitions = 0;
};

inline BenchArguments ReadBenchArguments(int argc, char **argv, std::vector<int> defaultSizes,
                                         int defaultRepetitions)
{
    BenchArguments arguments{{}, defaultRepetitions};
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--repetitions") == 0 && i + 1 < argc)
            arguments.Repetitions = std::max(1, atoi(argv[++i]));
        else
            arguments.Sizes.push_back(std::max(1, atoi(argv[i])));
    }
    if (arguments.Sizes.empty())
        arguments.Sizes = std::move(defaultSizes);
    return arguments;
}

inline double TimeMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}
