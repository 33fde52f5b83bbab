#pragma once

// What every benchmark prints: one line per figure with the median and the minimum of its
// runs, and its goal. A ratio is always taken per pair (A and B run one after the other on
// the same data) and then summarised, never as a ratio of two medians: a pair shares the
// load of the machine at its moment, so its ratio stays honest when the load changes
// between pairs.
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

// Whether a goal "at most most" is met: by the median of the values (per-pair ratios).
inline bool MedianAtMost(const std::vector<double> &values, double most)
{
    return !values.empty() && Of(values).Median <= most;
}

// A figure of a benchmark that has no row count.
inline void PrintFigure(const char *name, const std::vector<double> &values, const char *unit, const char *goal)
{
    const Stats stats = Of(values);
    std::printf("%-50s median %9.3f  min %9.3f %-3s %s\n", name, stats.Median, stats.Minimum, unit, goal);
    std::fflush(stdout);
}

inline void PrintFigure(int receipts, const char *name, const std::vector<double> &values, const char *unit,
                        const char *goal)
{
    const Stats stats = Of(values);
    std::printf("%8d  %-44s median %9.3f  min %9.3f %-3s %s\n", receipts, name, stats.Median, stats.Minimum,
                unit, goal);
    std::fflush(stdout);
}

// The fewest pairs a ratio is taken over: nine, or five when a single run reads ten
// million rows or more.
inline int PairsAtLeast(int asked, long long rows = 0)
{
    return std::max(asked, rows >= 10000000 ? 5 : 9);
}

// Both sides of a ratio and the ratio of each pair, A / B.
struct PairTimes
{
    std::vector<double> A;
    std::vector<double> B;
    std::vector<double> Ratios;

    void Add(double a, double b)
    {
        A.push_back(a);
        B.push_back(b);
        Ratios.push_back(a / b);
    }
    bool Meets(double goal) const { return MedianAtMost(Ratios, goal); }
};

// Runs a and b alternately, pairs times (A B A B ...); each returns its time.
inline PairTimes Interleave(int pairs, const std::function<double()> &a, const std::function<double()> &b)
{
    PairTimes times;
    for (int i = 0; i < pairs; ++i) {
        const double timeA = a();
        times.Add(timeA, b());
    }
    return times;
}

// The goal of a ratio as printed beside it, with whether the median of the pairs meets it.
inline QByteArray RatioGoal(const std::vector<double> &ratios, const char *word, double most)
{
    const bool met = MedianAtMost(ratios, most);
    return QByteArray("(") + word + " <= " + QByteArray::number(most, 'g', 3) + ", "
           + QByteArray::number(qlonglong(ratios.size())) + " pairs: " + (met ? "met" : "NOT met") + ")";
}

// The two sides and the per-pair ratio, three lines; receipts < 0 leaves the count out.
inline void PrintPairs(int receipts, const char *nameA, const char *nameB, const char *ratioName,
                       const PairTimes &times, const char *unit, const char *word, double most)
{
    const QByteArray goal = RatioGoal(times.Ratios, word, most);
    if (receipts < 0) {
        PrintFigure(nameA, times.A, unit, "");
        PrintFigure(nameB, times.B, unit, "");
        PrintFigure(ratioName, times.Ratios, "x", goal.constData());
    } else {
        PrintFigure(receipts, nameA, times.A, unit, "");
        PrintFigure(receipts, nameB, times.B, unit, "");
        PrintFigure(receipts, ratioName, times.Ratios, "x", goal.constData());
    }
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
