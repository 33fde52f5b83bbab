#pragma once

#include "dataaccess/ADOHelper.h"
#include "support/FileModes.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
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

} // namespace MaintenanceFixture
