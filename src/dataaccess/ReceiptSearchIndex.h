#pragma once

#include "dataaccess/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// What both engines' search indexes are made of: one entry per receipt, keyed by the ID of
// its tb_ReceiptMain row, holding the pieces (SearchGrams) of its number, its room and its
// guests' names, phones, ID cards and plates.
struct SearchDocument
{
    qint64 Key = 0;
    QStringList Grams;
};

using SearchRowSource = std::function<std::unique_ptr<RowReader>(const QString &jetSql, const QVariantList &values)>;

// Which receipts to read: the one numbered Number, or (Number empty) those with an ID
// above After and up to Through (all of them when Through is 0).
struct SearchDocumentRange
{
    QString Number;
    qint64 After = 0;
    qint64 Through = 0;
};

// Reads the receipts of range from rows and hands each receipt's entry to take, in the
// order of their IDs; stops when take says false. False when the rows could not be read or
// take said false.
bool ReadSearchDocuments(const SearchRowSource &rows, const SearchDocumentRange &range,
                         const std::function<bool(const SearchDocument &)> &take);

// Runs a statement of an index on the program's connection; a failure gets the error
// report of every failed statement.
bool ExecSearchStatement(const QSqlDatabase &db, const QString &sql);

// The columns of the history list (ReceiptListReader reads them in this order), of the
// receipt table under the alias m.
QString SearchListColumns();
