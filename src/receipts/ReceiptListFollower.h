#pragma once

#include "receipts/ReceiptHistory.h"

#include <QDate>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

class ChangeWatch;
class ReceiptListModel;

// Keeps a desk's history list in step with the other desks on the same database: what they
// add, change or delete shows up within a second or two, row by row, without the list being
// read again. The desk's own writes are not seen here; it puts them into the list itself.
class ReceiptListFollower : public QObject
{
    Q_OBJECT

public:
    // The period the list shows and the day it was read for; an invalid day while the list
    // has not been read.
    using ListedPeriod = std::function<std::pair<ReceiptListFilter, QDate>()>;

    ReceiptListFollower(ReceiptListModel *model, ListedPeriod period, QObject *parent = nullptr);
    ~ReceiptListFollower() override;

    // Follows the database in use now, looking about once a second.
    void Start();
    void Stop();
    // One look now.
    void Follow();

Q_SIGNALS:
    // Rows came, changed or went: the sums in the title are to be shown again.
    void ListFollowed();
    // Another desk wrote: the next receipt number, which moves with the shared counter, may
    // have changed.
    void OtherDesksWrote();

private:
    ReceiptListModel *FModel;
    ListedPeriod FPeriod;
    QTimer FTimer;
    std::unique_ptr<ChangeWatch> FWatch;
    // A look whose rows could not be read: compared again at the next one.
    bool FCatchUpDue = false;
    bool FWakeUpQueued = false;
    bool FNumberRecheckDue = false;
};
