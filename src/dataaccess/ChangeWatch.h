#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A receipt another desk stored or removed, as its desk announced it inside the write.
struct ReceiptNotice
{
    enum Kind { Stored, Removed, AllRemoved };
    Kind What = Stored;
    QString ReceiptNO;

    friend bool operator==(const ReceiptNotice &, const ReceiptNotice &) = default;
};

// What other connections committed since the last look.
struct DatabaseChanges
{
    // Something changed, but not what (the file says only that it was written), or notices
    // may have been missed (the connection is new or was opened again): whoever shows stored
    // rows compares them with what is stored.
    bool Unknown = false;
    // The receipts announced, in the order they were committed.
    QList<ReceiptNotice> Notices;

    bool Any() const { return Unknown || !Notices.isEmpty(); }
};

// Follows what other desks (other processes, other computers) commit to the database the
// program's connection is on. Looked at from the windows' thread, about once a second; the
// desk's own writes are not reported, since it applies them itself.
class ChangeWatch
{
public:
    virtual ~ChangeWatch() = default;
    // Cheap when nothing changed: one small statement at most.
    virtual DatabaseChanges Look() = 0;
    // Called when a notice arrives between looks (where the engine is told at once), so the
    // caller may look sooner than its next turn.
    void SetWakeUp(std::function<void()> wakeUp) { FWakeUp = std::move(wakeUp); }

protected:
    std::function<void()> FWakeUp;
};

// Inside a write transaction: tells the other desks about a receipt stored or removed by it,
// once it commits (see Database::AnnounceReceiptChange). False when the statement failed.
bool AnnounceReceiptChange(const ReceiptNotice &notice);
// Follows what other desks commit to the database in use.
std::unique_ptr<ChangeWatch> WatchDatabaseChanges();

// The text a notice travels as between desks; nullopt for a text that is no notice.
QString NoticeText(const ReceiptNotice &notice);
std::optional<ReceiptNotice> NoticeFromText(const QString &text);
