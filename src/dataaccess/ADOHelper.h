#pragma once

#include "common/MessageBoxes.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <memory>
#include <optional>

class RowReader;

// The one door to the database: the local file (AppDir + "Data/Data.db", SQLite) or, when
// the process chose one at start, a PostgreSQL server shared by several desks. Each is an
// engine of its own (dataaccess/Database.h); these helpers run everything through the one
// chosen. Statements are written in the Jet dialect the receipts were always written in;
// the engine turns them into its own before they run. The connection is opened once and
// reused; every helper first makes sure the file is still the one that was opened, or that
// the server connection still answers after a statement failed on it (and opens it again
// when it does not).

QString DatabaseFilePath();

// True when the database file is there, readable and answers. Never creates a file. A
// file that was removed or replaced since the last call is noticed: the old connection is
// dropped and the new file opened. On a server: true when the connection is open (opened
// now, the schema made or checked, when there was none or it was lost); never the local
// file instead. ServerConnectionError() then says why not.
bool TestConnection(int timeoutSeconds);

// Runs a SELECT. On success the query is active, forward-only and positioned before the
// first row. A missing database returns false silently,
// an SQL error shows the "GetQuery" error report and returns false; either way the query
// is left inactive.
bool GetQuery(QSqlQuery &query, const QString &sql);
// The same with values bound to the "?" placeholders of the statement, in order.
bool GetQuery(QSqlQuery &query, const QString &sql, const QVariantList &values);

// Runs a SELECT and reads its rows front to back, the texts as UTF-8 and the numbers as
// numbers, with no value object per cell: for long lists. nullptr when the database is
// unreachable; a statement that fails gives a reader whose Error() says why, not yet
// reported (ReportStatementError with "GetQuery", as GetQuery would).
std::unique_ptr<RowReader> ReadRows(const QString &sql, const QVariantList &values = {});

// The receipts a search of the history finds (Database::SearchReceipts), as ReadRows reads
// a list: nullptr when the database is unreachable, a failed reader with the reason.
std::unique_ptr<RowReader> SearchReceiptRows(const QString &text, int limit);
// The search index, inside the store's write transaction (Database.h says when each runs).
bool IndexReceiptForSearch(const QString &receiptNumber);
bool UnindexReceiptForSearch(const QString &receiptNumber);
bool ClearReceiptSearch();

// Runs a command; true when it changed at least one row. A missing database: false
// without a message; an SQL error: the "ExecSql" error report and false.
bool ExecSql(const QString &sql);
bool ExecSql(const QString &sql, const QVariantList &values);
bool ExecInsert(const QString &sql);
// The same command, telling "changed no row" (0) from "failed" (nullopt, after the
// "ExecSql" error report), for callers that must know whether a delete went wrong.
std::optional<int> ExecCommand(const QString &sql);
std::optional<int> ExecCommand(const QString &sql, const QVariantList &values);
bool ExecUpdate(const QString &sql);
bool ExecDelete(const QString &sql);

// True when a row of the table has the value in the column. The value is bound as a
// parameter, never pasted into the statement; ignoreCase compares LCase(column) with the
// lower-cased value.
bool Exists(const QString &table, const QString &column, const QString &value, bool ignoreCase);

// The text as it can be stored: every unpaired surrogate and the noncharacters U+FFFE and
// U+FFFF become U+FFFD; NUL characters and byte order marks (U+FEFF) at the start are dropped. SQLite reads a
// lone high surrogate together with the character after it, so such a text must never reach a statement;
// every statement, bound value and quoted text passes through here, and callers report back what they stored
// in this form.
QString WellFormedText(const QString &text);

// An SQL text literal of WellFormedText(text): single quotes around it, every inner quote
// doubled. The only way a text from outside may be pasted into a statement; binding it is
// better.
QString QuotedStr(const QString &text);

// Joins statement fragments, each followed by CR LF, as every statement of the program
// is written.
QString SqlLines(std::initializer_list<QString> fragments);
QString SqlLines(const QStringList &fragments);

// What a check of the whole file found.
// JournalInTheWay: a journal beside the file must be played back before it can be read,
// and the check's read-only connection may not.
enum class DatabaseHealth { Sound, Damaged, Unreachable, JournalInTheWay };

// Runs SQLite's quick_check over the database file on a connection of its own, so it may
// run on any thread (on a server: whether it answers). A damaged file is remembered (by its identity on
// disk): from then on no statement writes into it until another file takes its place, such as a restored one.
// details, when given, receives what SQLite reported.
DatabaseHealth CheckDatabase(QString *details = nullptr);
// The check the program runs at start, on a thread of its own: what it has to tell the
// operator (the damage, or a journal that keeps the file from being read, by its name and
// what to do), empty when nothing.
QString CheckDatabaseAtStart();
// Whether the file open now is one that CheckDatabase found damaged.
bool DatabaseIsDamaged();

inline const QString DamagedDatabaseText = QStringLiteral(
    "数据库文件 Data.db 已损坏，为了不让损坏扩大，程序不再向其中写入。请用“还原数据”从备份恢复数据库。");

// The open connection (after a successful TestConnection); for transactions and bulk reads.
QSqlDatabase DatabaseConnection();
// Lets go of the file, for a restore or a test that removes its folder.
void CloseDatabaseConnection();

// Starts a transaction that holds the write lock from its first statement on, so that a
// second desk writing to the same file waits for it (up to the busy timeout) instead of
// failing halfway, after it has read.
bool BeginWriteTransaction();
// Commits it; when the commit fails (a full disk, a constraint checked at the end), rolls
// back, shows the error report and remembers the reason as a failed statement does.
bool CommitWriteTransaction();

// The report of a statement that failed, for the helpers and for a statement run on the
// program's connection outside them (a bulk read), remembered as theirs are: a connection
// to a server that failed is asked, and opened again, at its next use. The operator reads
// what failed and why in the interface language; the helper's three-line report (with
// the driver's text) is in the box's details. A broken connection to the server is told
// once, as a note that does not take the keys being typed, until it answers again.
void ReportStatementError(const QString &functionName, const QSqlError &error);

// Whether the connection to the server broke and has not answered since; the operator has
// been told, so a helper that would report its closed query after it stays quiet.
bool WaitingForServer();

// Ends it without keeping anything.
void RollbackWriteTransaction();

// Whether the last commit failed with its answer lost to a broken connection (a server's;
// the file's commit is never in doubt). Then SettleLostCommit connects again, waits for the
// old session to be gone and says whether the server kept the transaction; nullopt when
// the server cannot be reached or cannot say.
bool CommitReplyLost();
void ForgetCommitReply();
std::optional<bool> SettleLostCommit();

// Why the server could not be used the last time a connection to it was opened (it
// did not answer, refused the login, or its schema is not the program's), in the words
// of the driver or of the schema check; empty when it was opened, and on the local file.
QString ServerConnectionError();

// Runs fn inside one write transaction; rolls back when it returns false. False when the
// database is unreachable or the commit fails.
template<typename Function>
bool RunInTransaction(Function fn)
{
    // A write that cannot even begin must not be answered by the last one's lost reply.
    ForgetCommitReply();
    if (!TestConnection(3))
        return false;
    if (!BeginWriteTransaction())
        return false;
    if (!fn()) {
        RollbackWriteTransaction();
        return false;
    }
    return CommitWriteTransaction();
}
