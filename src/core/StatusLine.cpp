/*
 * Passes each message to a setter given by the caller, and restores the idle text when FTag counts
 * down to zero. The line owns a one-second timer, and each tick counts FTag down by one.
 */
#include "StatusLine.h"

#include <QTimer>

StatusLine::StatusLine(const QString &idleText, TextSetter setText, QObject *parent)
    : QObject(parent)
    , FIdleText(idleText)
    , FSetText(std::move(setText))
    , FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("StatusLine"));
    FTimer->setObjectName(QStringLiteral("tmrAutoHideMsg"));
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &StatusLine::Tick);
    FTimer->start();
}

void StatusLine::ShowMessage(const QString &text, bool resetCountdown)
{
    if (resetCountdown)
        FTag = CountdownStart;
    // An empty setter shows nothing, but the countdown still runs.
    if (FSetText)
        FSetText(text);
}

void StatusLine::Tick()
{
    --FTag;
    if (FTag > 0)
        return;
    if (FSetText)
        FSetText(FIdleText);
    FTag = CountdownStart;
}
