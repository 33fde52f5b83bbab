#pragma once

#include <QList>
#include <QString>

#include <optional>

// Name tables: an ID counter and a Name text (the ready-made remarks, tb_Remark). The
// newest rows are those with the highest ID.
struct NameRow
{
    QString ID;
    QString Name;
};

// Every row, newest first. std::nullopt when the table could not be read (database
// missing, SQL error): the list a window shows must then stay as it was.
std::optional<QList<NameRow>> LoadNameRows(const QString &table);

// value is an SQL text literal the caller made with QuotedStr. id must be digits only;
// anything else is refused with false, so no outside text reaches the statement. Each is
// true when a row was added, changed or deleted: a change or delete of an ID that no
// longer exists is false.
bool InsertNameRecord(const QString &table, const QString &value);
bool UpdateNameRecord(const QString &table, const QString &id, const QString &value);
bool DeleteNameRecord(const QString &table, const QString &id);
