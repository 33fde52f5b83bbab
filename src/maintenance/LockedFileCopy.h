#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;

// The value a pragma (or any statement) gives first, as text; empty when it gives none.
QByteArray PragmaValue(sqlite3 *handle, const char *pragma);

enum class LockedCopyResult { Copied, Failed, NotPossible };

// The bytes of the database open on source, copied into target while source holds a read
// transaction. In a rollback-journal database no other connection can change the file
// while that lock is held, so the copy is as consistent as the online backup, at the
// speed of a plain file copy. NotPossible (nothing written, no reason) when the lock
// cannot be had or the database keeps a write-ahead log: the caller copies page by page
// then. progress gets pages done and the total.
LockedCopyResult CopyFileUnderReadLock(sqlite3 *source, const QString &target,
                                       const std::function<void(int done, int total)> &progress,
                                       QString *reason);
