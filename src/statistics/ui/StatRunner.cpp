/*
 * Runs a statistics job on a new thread with its own connection and reports back on the owner's
 * thread. Start puts the connection, outcome, result and error into a shared Run that the thread
 * fills. OnThreadFinished, queued to this object, joins the thread, decides the outcome, keeps a
 * Done result for TakeResult and emits Finished. A single-shot timer raises the busy mark only for
 * runs that last past 300 ms.
 */
#include "StatRunner.h"

#include "dataaccess/ReadConnection.h"

#include <QThread>
#include <QTimer>

struct StatRunner::Run
{
    ReadConnection Connection;
    StatOutcome Outcome = StatOutcome::Failed;
    StatResult Result;
    QString Error;
};

StatRunner::StatRunner(QObject *parent)
    : QObject(parent)
    , FBusyTimer(new QTimer(this))
{
    FBusyTimer->setSingleShot(true);
    FBusyTimer->setInterval(300);
    connect(FBusyTimer, &QTimer::timeout, this, [this] {
        if (IsRunning()) {
            FBusyShown = true;
            Q_EMIT BusyChanged(true);
        }
    });
}

StatRunner::~StatRunner()
{
    if (FThread != nullptr) {
        Cancel();
        FThread->wait();
        delete FThread;
    }
}

bool StatRunner::IsRunning() const
{
    return FThread != nullptr;
}

bool StatRunner::Start(Job job)
{
    if (IsRunning())
        return false;
    auto run = std::make_shared<Run>();
    FRun = run;
    // The thread holds its own reference to run, so the Run stays alive whichever side lets go of
    // it first.
    FThread = QThread::create([run, job = std::move(job)] {
        if (!run->Connection.Open(&run->Error)) {
            run->Outcome = StatOutcome::Failed;
            return;
        }
        run->Outcome = job(run->Connection, &run->Result, &run->Error);
        run->Connection.Close();
    });
    // The connection is queued because finished is emitted on the worker thread; the slot then
    // runs on this object's thread, where the QThread is waited on and deleted.
    connect(FThread, &QThread::finished, this, &StatRunner::OnThreadFinished, Qt::QueuedConnection);
    FBusyShown = false;
    FBusyTimer->start();
    FThread->start();
    return true;
}

void StatRunner::Cancel()
{
    if (FRun)
        FRun->Connection.Interrupt();
}

StatResult StatRunner::TakeResult()
{
    return std::move(FResult);
}

void StatRunner::OnThreadFinished()
{
    if (FThread == nullptr)
        return;
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    FBusyTimer->stop();
    const std::shared_ptr<Run> run = std::move(FRun);
    // An interrupt that came after the last row still counts as a cancel: the operator
    // asked for the previous result to stay.
    const StatOutcome outcome = run->Connection.Interrupted() ? StatOutcome::Cancelled : run->Outcome;
    if (outcome == StatOutcome::Done)
        FResult = std::move(run->Result);
    if (FBusyShown) {
        FBusyShown = false;
        Q_EMIT BusyChanged(false);
    }
    Q_EMIT Finished(outcome, run->Error);
}
