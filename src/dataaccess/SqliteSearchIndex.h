#pragma once

#include "dataaccess/Database.h"

#include <QString>

#include <memory>

class QSqlDatabase;

// The receipt search on the file: an FTS5 table that keeps no copy of the texts (the
// receipts are the copy), one row per receipt with the ID of its tb_ReceiptMain row as
// rowid. Its pieces are written as hexadecimal words, so the tokenizer takes each whole,
// whatever characters it holds; detail=none keeps only which receipts hold a piece, which
// is all a look-up needs, and keeps the index small.
//
// The text is Data/schema.sql's, word for word: the backup check compares a file's objects
// with the ones that script makes.
inline constexpr char SqliteSearchTableStatement[]
    = "CREATE VIRTUAL TABLE tb_ReceiptSearch USING fts5(Grams, content='', detail=none, columnsize=0)";

// A file made before the search gets its index, filled from the stored receipts, in one
// transaction; a file that has it is left alone. False when it could not be made.
bool AddMissingSearchIndex(const QSqlDatabase &db);

// Inside the caller's write transaction: the receipt's entry after its rows were written,
// out again before they are deleted (an index without copies is told what it held), and
// every entry with every receipt.
bool IndexSqliteReceipt(const QSqlDatabase &db, const QString &receiptNumber);
bool UnindexSqliteReceipt(const QSqlDatabase &db, const QString &receiptNumber);
bool ClearSqliteSearch(const QSqlDatabase &db);

// The newest receipts (at most limit) holding query, with the history list's columns,
// listed by number, newest first.
std::unique_ptr<RowReader> SearchSqliteReceipts(const QSqlDatabase &db, const QString &query, int limit);
