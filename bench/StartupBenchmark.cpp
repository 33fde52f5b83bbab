// The cold start: from starting the program to its login window painted, against a
// minimal Qt Widgets program showing one full-screen window, interleaved (program,
// minimal, program, minimal ...), median and minimum of both sides and of the ratios.
//
//   bench_startup [runs] [platform]        (defaults: 15 and offscreen; "xcb" needs a display)
//
// Each side writes the monotonic clock when its first frame is painted and leaves at once,
// so neither side's exit is counted.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds to the first painted frame; negative when the program painted none.
double TimeToFirstPaint(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long started = Now();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    bool read = false;
    const long long painted = process.readAllStandardOutput().trimmed().toLongLong(&read);
    return read ? double(painted - started) / 1e6 : -1;
}

void Print(const char *name, std::vector<double> values, const char *unit, const char *goal)
{
    std::sort(values.begin(), values.end());
    std::printf("%-40s median %8.2f  min %8.2f %-3s %s\n", name, values[values.size() / 2], values.front(),
                unit, goal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString platform = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("offscreen");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("PIAOFANG_FIRST_PAINT_PROBE"), QStringLiteral("1"));

    // One start of each first, so both find their libraries in the page cache.
    TimeToFirstPaint(QStringLiteral(PIAOFANG_PROGRAM), environment);
    TimeToFirstPaint(QStringLiteral(MINIMAL_WINDOW), environment);
    std::vector<double> program;
    std::vector<double> minimal;
    std::vector<double> ratios;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const double a = TimeToFirstPaint(QStringLiteral(PIAOFANG_PROGRAM), environment);
        const double b = TimeToFirstPaint(QStringLiteral(MINIMAL_WINDOW), environment);
        if (a < 0 || b < 0) {
            // A display server may drop a start now and then; the pair is run again.
            std::fprintf(stderr, "a start painted no window (%s); the pair is run again\n",
                         a < 0 ? "program" : "minimal window");
            if (++failures > runs)
                return 1;
            --i;
            continue;
        }
        program.push_back(a);
        minimal.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("platform %s, %d interleaved pairs\n", qPrintable(platform), runs);
    Print("program_to_painted_login_window", program, "ms", "");
    Print("minimal_qt_full_screen_window", minimal, "ms", "");
    Print("ratio_program_to_minimal", ratios, "x", "(goal <= 1.5)");
    return 0;
}
