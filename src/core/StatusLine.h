#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// The status line of a secondary window: the outcome of the last action ("提示: 保存成功！")
// goes back to the idle text by itself. The timer "tmrAutoHideMsg" ticks once a second
// from creation on and is never stopped; each tick counts Tag down, and at 0 the idle text
// comes back and Tag starts again from 5. A message shown with a reset stays 4 to 5
// seconds; one shown without waits for the running countdown (up to 5 seconds).
class StatusLine : public QObject
{
    Q_OBJECT

public:
    static constexpr int CountdownStart = 5;
    using TextSetter = std::function<void(const QString &)>;

    // setText receives every text the line shows: a label's setText, or a window's
    // setWindowTitle. The current text is left as it is until the first message or the
    // first end of the countdown. parent: the window, which owns the line and its timer.
    StatusLine(const QString &idleText, TextSetter setText, QObject *parent);

    void ShowMessage(const QString &text, bool resetCountdown);
    int Tag() const { return FTag; }
    QString IdleText() const { return FIdleText; }
    QTimer *Timer() const { return FTimer; }

public slots:
    void Tick();

private:
    QString FIdleText;
    TextSetter FSetText;
    QTimer *FTimer;
    int FTag = CountdownStart;
};
