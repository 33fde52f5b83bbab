#include "ReceiptListFollower.h"

#include "dataaccess/ChangeWatch.h"
#include "receipts/ReceiptListModel.h"

namespace {
// About once a second: the file's check is one small statement, the server's notices wait
// for the look only when they came in while the window was busy.
constexpr int LookEveryMilliseconds = 1000;
} // namespace

ReceiptListFollower::ReceiptListFollower(ReceiptListModel *model, ListedPeriod period, QObject *parent)
    : QObject(parent)
    , FModel(model)
    , FPeriod(std::move(period))
{
    FTimer.setInterval(LookEveryMilliseconds);
    connect(&FTimer, &QTimer::timeout, this, &ReceiptListFollower::Follow);
}

ReceiptListFollower::~ReceiptListFollower() = default;

void ReceiptListFollower::Start()
{
    FWatch = WatchDatabaseChanges();
    FCatchUpDue = false;
    // A notice that arrives between looks is applied at once, after the event that brought it.
    FWatch->SetWakeUp([this] {
        if (FWakeUpQueued)
            return;
        FWakeUpQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FWakeUpQueued = false;
                Follow();
            },
            Qt::QueuedConnection);
    });
    // The first look only learns where the database stands (and what a list read before
    // listening began missed).
    Follow();
    FTimer.start();
}

void ReceiptListFollower::Stop()
{
    FTimer.stop();
    FWatch.reset();
}

void ReceiptListFollower::Follow()
{
    if (!FWatch)
        return;
    const DatabaseChanges changes = FWatch->Look();
    if (!changes.Any() && !FCatchUpDue) {
        // A file's running number is written to the other desk's configuration just after its
        // commit, so the number is taken once more at the look after.
        if (std::exchange(FNumberRecheckDue, false))
            Q_EMIT OtherDesksWrote();
        return;
    }
    const auto [filter, day] = FPeriod();
    if (day.isValid()) {
        const bool followed = changes.Unknown || FCatchUpDue
                                  ? CatchUpReceiptList(filter, day, FModel)
                                  : ApplyReceiptNotices(filter, day, changes.Notices, FModel);
        FCatchUpDue = !followed;
        Q_EMIT ListFollowed();
    }
    if (changes.Any()) {
        FNumberRecheckDue = true;
        Q_EMIT OtherDesksWrote();
    }
}
