#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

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
