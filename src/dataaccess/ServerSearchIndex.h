#pragma once

#include "dataaccess/Database.h"

#include <QString>

#include <memory>

class QSqlDatabase;

// The receipt search on a server: tb_ReceiptSearch holds one row per receipt (the ID of its
// tb_ReceiptMain row) with its pieces as an array of hexadecimal words, the same words as
// on the file, under a GIN index; a search asks for the rows whose array holds all the
// words of the text.

// Fills the table from every stored receipt, inside the caller's transaction (making the
// schema, upgrading it, moving a file's receipts to it). Receipts are read and written a
// few thousand at a time: the driver drops what a query has not yet read when the next
// statement runs.
bool FillServerSearch(const QSqlDatabase &db, QString *error);

// Inside the caller's write transaction, as on the file.
bool IndexServerReceipt(const QSqlDatabase &db, const QString &receiptNumber);
bool UnindexServerReceipt(const QSqlDatabase &db, const QString &receiptNumber);
bool ClearServerSearch(const QSqlDatabase &db);

// The newest receipts (at most limit) holding query, with the history list's columns,
// listed by number, newest first.
std::unique_ptr<RowReader> SearchServerReceipts(const QSqlDatabase &db, const QString &query, int limit);
