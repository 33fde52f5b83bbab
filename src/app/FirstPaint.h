#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <unistd.h>

// Runs a function once, right after the window has painted its first frame: work the
// operator does not need to see the window can wait until it is there.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QObject *window, std::function<void()> run)
        : QObject(window)
        , FRun(std::move(run))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && FRun) {
            // After the whole frame the paint belongs to, not in the middle of it.
            QTimer::singleShot(0, this, std::exchange(FRun, nullptr));
            watched->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FRun;
};

// For the start benchmark: writes the monotonic clock in nanoseconds and leaves at once,
// so the start is measured and not the exit.
[[noreturn]] inline void WritePaintTimeAndLeave()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    _exit(0);
}
