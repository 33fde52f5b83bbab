#pragma once

#include "dataaccess/ADOHelper.h"
#include "support/FileModes.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <sys/stat.h>

// Small databases of known content for the backup and restore tests.
namespace MaintenanceFixture {

inline QByteArray Digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs statements on a database file of its own connection (not the program's).
inline bool Exec(const QString &file, const char *sql)
{
    sqlite3 *handle = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
              == SQLITE_OK;
    ok = ok && sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}

// The remark that tells two databases apart.
inline QString Marker(const QString &file)
{
    sqlite3 *handle = nullptr;
    QString marker;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "select Name from tb_Remark where Name like 'marker-%'", -1,
                               &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            marker = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return marker;
}

inline bool SetMarker(const QString &file, const QString &marker)
{
    const QByteArray sql
        = "delete from tb_Remark where Name like 'marker-%'; insert into tb_Remark(Name) values('"
          + marker.toUtf8() + "')";
    return Exec(file, sql.constData());
}

// Enough pages that a copy takes a while and a cut file misses real data.
inline bool AddRows(const QString &file, int rows, int bytesPerRow)
{
    const QByteArray sql = "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                           + QByteArray::number(rows) + ") insert into tb_Remark(Name) select hex(randomblob("
                           + QByteArray::number(bytesPerRow / 2) + ")) from n";
    return Exec(file, sql.constData());
}

inline bool Truncate(const QString &file, qint64 size)
{
    QFile f(file);
    return f.resize(size);
}

// Overwrites the page header of the table's root page, as a bad sector would.
inline bool DamageTable(const QString &file, const char *table)
{
    sqlite3 *handle = nullptr;
    int page = 0;
    int pageSize = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QByteArray("select rootpage, (select page_size from pragma_page_size) "
                                          "from sqlite_master where name = '")
                               + table + "'";
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            page = sqlite3_column_int(statement, 0);
            pageSize = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    if (page < 2)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * pageSize))
        return false;
    return f.write(QByteArray(64, '\x7f')) == 64;
}

// A file that starts as a server's dump does ("PGDMP"), for the checks that look at the
// first bytes before anything else.
inline bool WriteServerDumpLookalike(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("PGDMP") + QByteArray(4000, '\x01')) > 0;
}

// Files offered as backups that a restore must refuse, each a way to turn one against the
// data or to stop the desk, with a part of the refusal that names what is wrong.
struct HostileBackup
{
    const char *Kind;
    const char *Reason;
};
inline const HostileBackup HostileBackups[] = {
    // Passes any check of the data, then deletes every other receipt on the next add.
    {"trigger", "触发器 wipe"},
    {"view", "视图 tb_all"},
    // Refuses every second receipt of a room.
    {"unique index", "索引 ix_room"},
    {"WAL mode", "WAL"},
    {"foreign table", "数据表 tb_Extra"},
    {"changed table", "数据表 tb_Remark 的结构与本程序的不同"},
    // Waits for a writer for ever when opened for reading.
    {"FIFO", "不是文件"},
    {"directory", "不是文件"},
    {"empty file", "不是数据库文件"},
    // Would be played into the file by the first connection that may write.
    {"junk journal beside it", "日志文件"},
};

// The columns kind and reason, a row for each hostile backup.
inline void AddHostileBackupRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    for (const HostileBackup &hostile : HostileBackups)
        QTest::newRow(hostile.Kind) << QString(hostile.Kind) << QString(hostile.Reason);
}

// Makes the hostile file of kind at file, from the sound database.
inline bool MakeHostileBackup(const QString &kind, const QString &database, const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    if (kind == "FIFO")
        return ::mkfifo(path.constData(), 0600) == 0;
    if (kind == "directory")
        return QDir().mkdir(file);
    if (kind == "empty file") {
        QFile empty(file);
        return empty.open(QIODevice::WriteOnly);
    }
    if (!QFile::copy(database, file))
        return false;
    if (kind == "junk journal beside it") {
        QFile journal(file + "-journal");
        return journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(4000, '\x5a')) == 4000;
    }
    const char *sql = kind == "trigger"         ? "create trigger wipe after insert on tb_ReceiptMain begin "
                                                  "delete from tb_ReceiptMain where ID <> new.ID; end"
                      : kind == "view"          ? "create view tb_all as select * from tb_User"
                      : kind == "unique index"  ? "create unique index ix_room on tb_ReceiptMain (RoomNo)"
                      : kind == "WAL mode"      ? "pragma journal_mode = wal"
                      : kind == "foreign table" ? "create table tb_Extra (x)"
                      : kind == "changed table" ? "alter table tb_Remark add column Note text"
                                                : nullptr;
    return sql != nullptr && Exec(file, sql);
}

} // namespace MaintenanceFixture
