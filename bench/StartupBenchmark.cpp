// The cold start: from starting the program to its login window painted, against a
// minimal Qt Widgets program showing one full-screen window. Every round starts each side
// once (program, minimal window, program to live fields, program's very first start), and
// each figure prints its median and minimum, as does each ratio to the minimal window of
// the same round.
//
//   bench_startup [runs] [platform]        (defaults: 15 and offscreen, at least 9 runs; "xcb"
//                                           needs a display)
//
// Each side writes the monotonic clock when the frame in question is painted and leaves at
// once, so neither side's exit is counted: the minimal window by itself, the program through
// the paint probe preloaded into it (PaintProbe.cpp), since it has no such code of its own.
// From its second start on, the program shows the login pictures kept at an earlier start
// (Data/Cache); the very first start, with nothing kept, runs from a copy of the program
// folder whose Data/Cache is removed before every start.
#include "BenchFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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

// The environment of a program start timed by the paint probe.
QProcessEnvironment WithPaintProbe(QProcessEnvironment environment)
{
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"), preloaded.isEmpty()
                                                         ? QStringLiteral(PAINT_PROBE)
                                                         : QStringLiteral(PAINT_PROBE " ") + preloaded);
    // A build with AddressSanitizer wants its runtime first; the probe comes before it.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QStringLiteral(":"))
                           + QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

// Milliseconds to the painted frame; negative when the program painted none.
double TimeToPaint(const QString &program, QProcessEnvironment environment, const QString &probe)
{
    environment.insert(QStringLiteral("PIAOFANG_FIRST_PAINT_PROBE"), probe);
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

// Starts the program without a probe and ends it once it has kept its login pictures, as
// its first start does in its first frame; false when they were not kept within 30 s.
bool KeepLoginPictures(const QString &program, QProcessEnvironment environment)
{
    environment.remove(QStringLiteral("PIAOFANG_FIRST_PAINT_PROBE"));
    const QDir cache(QFileInfo(program).dir().filePath(QStringLiteral("Data/Cache")));
    const auto kept = [&cache] {
        return cache
                   .entryList({QStringLiteral("login-panel-*"), QStringLiteral("login-button-*")},
                              QDir::Files)
                   .size()
               == 2;
    };
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    for (int waited = 0; waited < 300 && !kept() && process.state() != QProcess::NotRunning; ++waited)
        process.waitForFinished(100);
    process.kill();
    process.waitForFinished();
    return kept();
}

// The program and its Data folder, without what earlier starts kept.
bool CopyProgram(const QString &program, const QString &folder)
{
    const QDir from = QFileInfo(program).dir();
    if (!QFile::copy(program, folder + QStringLiteral("/") + QFileInfo(program).fileName()))
        return false;
    QDirIterator files(from.filePath(QStringLiteral("Data")), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = from.relativeFilePath(file);
        if (relative.startsWith(QStringLiteral("Data/Cache/")) || relative.endsWith(QStringLiteral(".lock")))
            continue;
        const QString target = folder + QStringLiteral("/") + relative;
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

struct Side
{
    const char *Name;
    QString Program;
    QString Probe;
    QString CacheToRemove;
    std::vector<double> Times;
    std::vector<double> Ratios;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = PairsAtLeast(argc > 1 ? std::max(1, atoi(argv[1])) : 15);
    const QString platform = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("offscreen");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const QProcessEnvironment probed = WithPaintProbe(environment);

    const QString program = QStringLiteral(PIAOFANG_PROGRAM);
    QTemporaryDir firstStartFolder;
    if (!firstStartFolder.isValid() || !CopyProgram(program, firstStartFolder.path())) {
        std::fprintf(stderr, "could not copy the program to a folder of its own\n");
        return 1;
    }
    const QString firstStartProgram = firstStartFolder.filePath(QFileInfo(program).fileName());

    Side minimal{
        "minimal_qt_full_screen_window", QStringLiteral(MINIMAL_WINDOW), QStringLiteral("1"), {}, {}, {}};
    std::vector<Side> sides{
        {"program_to_painted_login_window", program, QStringLiteral("1"), {}, {}, {}},
        {"program_to_live_login_fields", program, QStringLiteral("fields"), {}, {}, {}},
        {"first_start_to_painted_login_window",
         firstStartProgram,
         QStringLiteral("1"),
         firstStartFolder.filePath(QStringLiteral("Data/Cache")),
         {},
         {}},
    };

    // One start of each first, so all find their libraries in the page cache; the program
    // runs until it has kept its login pictures, as its first start does.
    if (!KeepLoginPictures(program, environment))
        std::fprintf(stderr, "the program kept no login pictures: its starts are measured without them\n");
    TimeToPaint(minimal.Program, environment, minimal.Probe);
    TimeToPaint(firstStartProgram, probed, QStringLiteral("1"));
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> round;
        for (Side &side : sides) {
            if (!side.CacheToRemove.isEmpty())
                QDir(side.CacheToRemove).removeRecursively();
            round.push_back(TimeToPaint(side.Program, probed, side.Probe));
            if (&side == &sides.front())
                round.push_back(TimeToPaint(minimal.Program, environment, minimal.Probe));
        }
        if (std::any_of(round.begin(), round.end(), [](double time) { return time < 0; })) {
            // A display server may drop a start now and then; the round is run again.
            std::fprintf(stderr, "a start painted no window; the round is run again\n");
            if (++failures > runs)
                return 1;
            --i;
            continue;
        }
        const double minimalTime = round[1];
        minimal.Times.push_back(minimalTime);
        for (std::size_t s = 0; s < sides.size(); ++s) {
            const double time = round[s == 0 ? 0 : s + 1];
            sides[s].Times.push_back(time);
            sides[s].Ratios.push_back(time / minimalTime);
        }
    }
    std::printf("platform %s, %d interleaved rounds\n", qPrintable(platform), runs);
    PrintFigure(minimal.Name, minimal.Times, "ms", "");
    for (const Side &side : sides)
        PrintFigure(side.Name, side.Times, "ms", "");
    PrintFigure("ratio_program_to_minimal", sides[0].Ratios, "x", RatioGoal(sides[0].Ratios, "goal", 1.5).constData());
    PrintFigure("ratio_live_fields_to_minimal", sides[1].Ratios, "x", "");
    PrintFigure("ratio_first_start_to_minimal", sides[2].Ratios, "x", "");
    return 0;
}
