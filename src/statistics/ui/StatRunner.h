#pragma once

#include "statistics/StatisticsQuery.h"

#include <QObject>

#include <functional>
#include <memory>

class QThread;
class QTimer;

// Runs one statistics read at a time on a thread of its own, with a database connection
// of its own, so the window stays usable while a long period is read. A run that is
// cancelled or fails leaves the window's previous result alone.
class StatRunner : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<StatOutcome(ReadConnection &connection, StatResult *result, QString *error)>;

    explicit StatRunner(QObject *parent = nullptr);
    ~StatRunner() override;

    bool IsRunning() const;
    // False when a run is still going.
    bool Start(Job job);
    void Cancel();
    // The result of the run that finished with Done.
    StatResult TakeResult();

Q_SIGNALS:
    // After about 0.3 s of a run, and again when it ends.
    void BusyChanged(bool busy);
    void Finished(StatOutcome outcome, const QString &error);

private:
    struct Run;
    void OnThreadFinished();

    std::shared_ptr<Run> FRun;
    QThread *FThread = nullptr;
    QTimer *FBusyTimer = nullptr;
    bool FBusyShown = false;
    StatResult FResult;
};
