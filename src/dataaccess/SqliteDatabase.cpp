#include "dataaccess/Database.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/FailureReason.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/SqliteFileCopy.h"
#include "dataaccess/SqliteHandle.h"
#include "dataaccess/SqliteSearchIndex.h"

#include <QFileInfo>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <mutex>
#include <sys/stat.h>

namespace {

// Which file the open connection belongs to, so a removed or replaced file is noticed.
struct OpenedFile
{
    QString Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool IsOpen = false;
};

// The file Check found damaged; written from the checking thread. The change time tells a
// file restored under the same inode number from the damaged one.
struct DamagedFile
{
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    struct timespec Changed
    {
    };
};

bool StatFile(const QString &path, struct stat &status)
{
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

// Reading the schema touches the file itself: a file that is not a database fails here.
bool Answers(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("select count(*) from sqlite_master")) && query.next();
}

// The driver gives SQLite's extended result code; its low byte is the primary one.
std::optional<int> PrimaryCode(const QSqlError &error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return code & 0xff;
}

class SqliteSession final : public ReadSession
{
public:
    bool Open(const QString &file, int timeoutSeconds, QString *error)
    {
        if (!QFileInfo(file).isFile()) {
            if (error)
                *error = QStringLiteral("连接数据库失败");
            return false;
        }
        if (!FHandle.OpenReadOnly(file, timeoutSeconds, error))
            return false;
        if (!RegisterCaseFunctions(FHandle.Get())) {
            if (error)
                *error = FHandle.LastError();
            FHandle.Close();
            return false;
        }
        return true;
    }
    std::unique_ptr<RowReader> Read(const QString &jetSql, const QVariantList &values) override
    {
        return ReadSqliteRows(FHandle.Get(), JetToSqlite(jetSql), values, &FInterrupted);
    }
    void Interrupt() override
    {
        FInterrupted = true;
        FHandle.Interrupt();
    }

private:
    SqliteHandle FHandle;
    std::atomic<bool> FInterrupted{false};
};

// PRAGMA data_version of the program's own connection moves when another connection (another
// program on the same file, maybe on another computer) commits, never for this connection's
// own writes, which the desk applies itself. The file says only that it was written, not
// what; a connection opened anew (a replaced or restored file) counts afresh, so that, and
// the first look, are reported as unknown changes too.
class SqliteChangeWatch final : public ChangeWatch
{
public:
    explicit SqliteChangeWatch(Database &database)
        : FDatabase(database)
    {}

    DatabaseChanges Look() override
    {
        DatabaseChanges changes;
        if (&CurrentDatabase() != &FDatabase || !FDatabase.TestConnection(3))
            return changes;
        const QSqlDatabase db = DatabaseConnection();
        sqlite3 *handle = NativeSqliteHandle(db);
        // A write of the desk's own still open: its connection counts it once committed.
        if (handle == nullptr || sqlite3_get_autocommit(handle) == 0)
            return changes;
        const std::unique_ptr<RowReader> rows
            = ReadSqliteRows(handle, QStringLiteral("PRAGMA data_version"), {});
        if (!rows->Next())
            return changes;
        const qint64 version = rows->Int64(0);
        changes.Unknown = FConnection != db.driver() || version != FVersion;
        FConnection = db.driver();
        FVersion = version;
        return changes;
    }

private:
    Database &FDatabase;
    QPointer<QSqlDriver> FConnection; // gone when the connection was closed
    qint64 FVersion = 0;
};

class SqliteDatabase final : public Database
{
public:
    SqliteDatabase(const QString &file, std::unique_ptr<RunningNumberStore> runningNumbers)
        : FFile(file)
        , FRunningNumbers(std::move(runningNumbers))
    {}
    // Looked up at each use when no file was named: a test moves the program's folder.
    QString File() const { return FFile.isEmpty() ? DatabaseFilePath() : FFile; }

    QString Translate(const QString &jetSql) const override { return JetToSqlite(jetSql); }

    bool TestConnection(int timeoutSeconds) override
    {
        const QString path = File();
        struct stat status
        {
        };
        if (!StatFile(path, status) || !S_ISREG(status.st_mode) || !QFileInfo(path).isReadable()) {
            Close();
            return false;
        }
        const OpenedFile &opened = ThisThread<OpenedFile>();
        const bool sameFile = opened.IsOpen && opened.Path == path && opened.Device == status.st_dev
                              && opened.Inode == status.st_ino;
        if (!sameFile && !Open(path, status, timeoutSeconds))
            return false;
        if (!Answers(DatabaseConnection())) {
            Close();
            return false;
        }
        return true;
    }

    void Close() override
    {
        RemoveProgramConnection();
        ThisThread<OpenedFile>() = OpenedFile();
    }

    // Rows are read once, front to back, as SQLite steps: a scrollable query would keep
    // every row it passed, which for a long receipt list costs more than the list itself.
    bool ReadsRowByRow() const override { return true; }

    std::unique_ptr<RowReader> Rows(const QString &jetSql, const QVariantList &values) override
    {
        return ReadSqliteRows(NativeSqliteHandle(DatabaseConnection()), JetToSqlite(jetSql), values);
    }

    std::unique_ptr<ReadSession> OpenReadSession(int timeoutSeconds, QString *error) const override
    {
        auto session = std::make_unique<SqliteSession>();
        if (!session->Open(File(), timeoutSeconds, error))
            return nullptr;
        return session;
    }

    QString ErrorClassName(const QSqlError &error) const override
    {
        // Qt's SQLite driver files every failed step under ConnectionError, a value the table
        // refused included; the operator would look for a network fault that is not there.
        if (PrimaryCode(error) == SQLITE_CONSTRAINT)
            return QStringLiteral("ConstraintError");
        return ErrorTypeName(error);
    }

    QString FailureReason(const QSqlError &error) const override
    {
        switch (PrimaryCode(error).value_or(SQLITE_OK)) {
        case SQLITE_FULL:
            return QStringLiteral("磁盘已满");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return QStringLiteral("数据库文件是只读的，或没有写入权限");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("数据库正被另一台电脑或程序占用");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("数据库文件已损坏");
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return QStringLiteral("读写数据库文件时出错");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("数据不符合数据库的要求");
        default:
            return QString();
        }
    }

    void NoteFailure(const QSqlError &) override {}
    bool IsBusy(const QSqlError &error) const override
    {
        const int code = PrimaryCode(error).value_or(SQLITE_OK);
        return code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }
    // A file has no connection to lose.
    bool ReopenAfterLostRead(const QSqlError &) override { return false; }
    QString ConnectionError() const override { return QString(); }

    bool BeginWriteTransaction() override
    {
        if (IsDamaged()) {
            RememberFailure(QSqlError(QString(), QString(), QSqlError::TransactionError,
                                      QString::number(SQLITE_CORRUPT)));
            return false;
        }
        // IMMEDIATE: the write lock from the first statement on, so a second desk waits
        // instead of failing halfway, after it has read.
        QSqlQuery query(DatabaseConnection());
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
            return false;
        }
        return true;
    }

    bool CommitWriteTransaction() override
    {
        // As a statement, not through QSqlDatabase::commit, which drops SQLite's result code.
        QSqlQuery query(DatabaseConnection());
        if (query.exec(QStringLiteral("COMMIT")))
            return true;
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        ReportStatementError(QStringLiteral("ExecSql"), error);
        return false;
    }

    bool CommitReplyLost() const override { return false; }
    void ForgetCommitReply() override {}
    // A file's commit has no reply to lose.
    std::optional<bool> SettleLostCommit() override { return std::nullopt; }

    void RollbackWriteTransaction() override
    {
        QSqlQuery(DatabaseConnection()).exec(QStringLiteral("ROLLBACK"));
    }

    DatabaseHealth Check(QString *details) override;

    bool IsDamaged() const override
    {
        struct stat status
        {
        };
        if (!StatFile(File(), status))
            return false;
        std::lock_guard guard(FDamagedLock);
        return FDamaged.Known && FDamaged.Device == status.st_dev && FDamaged.Inode == status.st_ino
               && FDamaged.Changed.tv_sec == status.st_ctim.tv_sec
               && FDamaged.Changed.tv_nsec == status.st_ctim.tv_nsec;
    }

    RunningNumberStore *RunningNumbers() override { return FRunningNumbers.get(); }

    std::unique_ptr<DatabaseBackups> Backups() const override { return MakeSqliteBackups(File()); }

    bool AnnounceReceiptChange(const ReceiptNotice &) override { return true; }
    std::unique_ptr<ChangeWatch> WatchChanges() override { return std::make_unique<SqliteChangeWatch>(*this); }
    bool IndexReceiptForSearch(const QString &receiptNumber) override
    {
        return IndexSqliteReceipt(DatabaseConnection(), receiptNumber);
    }
    bool UnindexReceiptForSearch(const QString &receiptNumber) override
    {
        return UnindexSqliteReceipt(DatabaseConnection(), receiptNumber);
    }
    bool ClearReceiptSearch() override { return ClearSqliteSearch(DatabaseConnection()); }
    std::unique_ptr<RowReader> SearchReceipts(const QString &text, int limit) override
    {
        return SearchSqliteReceipts(DatabaseConnection(), text, limit);
    }

private:
    bool Open(const QString &path, const struct stat &status, int timeoutSeconds)
    {
        Close();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ThreadConnectionName());
        // mode=rw: opening must never leave an empty database where the real one went missing.
        QUrl uri = QUrl::fromLocalFile(path);
        uri.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, timeoutSeconds) * 1000));
        // LCase()/UCase() of the statements, with full Unicode case mapping so that the
        // lower-cased value a caller binds and the lower-cased column agree on every letter.
        if (!db.open() || NativeSqliteHandle(db) == nullptr
            || !RegisterCaseFunctions(NativeSqliteHandle(db))) {
            db = QSqlDatabase();
            Close();
            return false;
        }
        // A database made by an older version gets the indexes the lists search by; a file
        // that cannot be written is still read, only more slowly.
        AddMissingIndexes(NativeSqliteHandle(db));
        // And the search index, filled once from the receipts the file holds.
        AddMissingSearchIndex(db);
        ThisThread<OpenedFile>() = {path, status.st_dev, status.st_ino, true};
        return true;
    }

    const QString FFile;
    const std::unique_ptr<RunningNumberStore> FRunningNumbers;
    mutable std::mutex FDamagedLock;
    DamagedFile FDamaged;
};

DatabaseHealth SqliteDatabase::Check(QString *details)
{
    const QString path = File();
    struct stat status
    {
    };
    if (!StatFile(path, status) || !S_ISREG(status.st_mode))
        return DatabaseHealth::Unreachable;
    SqliteHandle handle;
    QString error;
    if (!handle.OpenReadOnly(path, 10, &error)) {
        if (details)
            *details = error;
        return DatabaseHealth::Unreachable;
    }
    QStringList findings;
    const std::unique_ptr<RowReader> rows
        = ReadSqliteRows(handle.Get(), QStringLiteral("PRAGMA quick_check"), {});
    while (rows->Next())
        findings.append(QString::fromUtf8(rows->Text(0)));
    const bool finished = !rows->Failed();
    const int failure = PrimaryCode(rows->Error()).value_or(SQLITE_OK);
    const bool aboutThePages = failure == SQLITE_CORRUPT || failure == SQLITE_NOTADB;
    if (!finished) {
        // Damage in SQLite's own words; anything else (a journal in the way, a busy file) in
        // the operator's, naming what to see to.
        findings.append(aboutThePages ? rows->Error().databaseText() : SqliteProblem(handle.Get(), failure));
    }
    if (details)
        *details = findings.join(QLatin1Char('\n'));
    // A file that is busy or cannot be read says nothing about its pages.
    if (!finished && !aboutThePages) {
        const bool journalInTheWay
            = failure == SQLITE_READONLY && QFileInfo(path + QStringLiteral("-journal")).size() > 0;
        return journalInTheWay ? DatabaseHealth::JournalInTheWay : DatabaseHealth::Unreachable;
    }
    std::lock_guard guard(FDamagedLock);
    if (finished && findings == QStringList{QStringLiteral("ok")}) {
        // Repaired in place, or restored over the same file.
        FDamaged.Known = false;
        return DatabaseHealth::Sound;
    }
    FDamaged = {true, status.st_dev, status.st_ino, status.st_ctim};
    return DatabaseHealth::Damaged;
}

} // namespace

std::unique_ptr<Database> MakeSqliteDatabase(const QString &databaseFile,
                                             std::unique_ptr<RunningNumberStore> runningNumbers)
{
    return std::make_unique<SqliteDatabase>(databaseFile, std::move(runningNumbers));
}

sqlite3 *OpenDatabaseHandle()
{
    if (dynamic_cast<SqliteDatabase *>(&CurrentDatabase()) == nullptr || !TestConnection(3))
        return nullptr;
    return NativeSqliteHandle(DatabaseConnection());
}
