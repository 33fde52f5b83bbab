#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Creates a new database file from a schema script (Data/schema.sql). Refuses to touch a
// file that exists already.
bool CreateDatabaseFromSchema(const QString &schemaFile, const QString &databaseFile, QString *error);

// The tables the program reads and writes, with their columns: a file or dump without any
// of them is no backup of ours, and a move to a server copies exactly these.
struct DatabaseTable
{
    QString Name;
    QStringList Columns;
};
const QList<DatabaseTable> &DatabaseTables();
