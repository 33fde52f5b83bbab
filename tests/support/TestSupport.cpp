/*
 * Provides test doubles and fixtures. MessageRecorder collects every message box instead of
 * showing it and answers Confirm from a queue; RecordedMessages installs one as the program's
 * presenter for its own lifetime. TestAppDir builds a temporary AppDir, optionally with the
 * shipped files and a database made from the schema, and points the program at it. Further helpers
 * read one member of a zip package and fill a sample receipt.
 */
#include "TestSupport.h"

#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "receipts/ReceiptStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <zip.h>

namespace {

bool OnWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    // With no application object, every thread counts as the window thread.
    return application == nullptr || QThread::currentThread() == application->thread();
}

} // namespace

void MessageRecorder::Show(MessageKind kind, const QString &caption, const QString &text)
{
    Messages.append({kind, caption, text, QString(), true, OnWindowThread()});
}

void MessageRecorder::ShowWithDetails(MessageKind kind, const QString &caption, const QString &text,
                                      const QString &details)
{
    Messages.append({kind, caption, text, details, true, OnWindowThread()});
}

void MessageRecorder::Notify(const QString &caption, const QString &text)
{
    // Notes are recorded as Info with TakesKeys false.
    Messages.append({MessageKind::Info, caption, text, QString(), false, OnWindowThread()});
}

bool MessageRecorder::Confirm(const QString &question)
{
    Questions.append(question);
    // Answers are consumed in order. With Answers {true}, the first Confirm returns true and the
    // second returns false (No).
    return Answers.isEmpty() ? false : Answers.takeFirst();
}

QStringList MessageRecorder::Texts() const
{
    QStringList texts;
    for (const Message &message : Messages)
        texts.append(message.Text);
    return texts;
}

void MessageRecorder::Clear()
{
    Messages.clear();
    Questions.clear();
    Answers.clear();
}

RecordedMessages::RecordedMessages()
    : FRecorder(new MessageRecorder)
{
    // The unique_ptr hands ownership to the presenter slot. FRecorder stays a non-owning pointer,
    // and the destructor uninstalls the recorder by setting the presenter to null.
    SetMessagePresenter(std::unique_ptr<MessagePresenter>(FRecorder));
}

RecordedMessages::~RecordedMessages()
{
    SetMessagePresenter(nullptr);
}

QString SourcePath(const QString &relative)
{
    return QStringLiteral(PIAOFANG_SOURCE_DIR "/") + relative;
}

namespace {
bool CopyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Recurses into subfolders and stops at the first failure; QFile::copy also fails when the
        // target already exists.
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}
} // namespace

TestAppDir::TestAppDir(int options)
{
    // If the temporary folder could not be created, FValid stays false and the program's AppDir is
    // left unchanged.
    if (!FFolder.isValid())
        return;
    QDir root(FFolder.path());
    FValid = root.mkpath(QStringLiteral("Data/Language")) && root.mkpath(QStringLiteral("Data/Template"));
    if (FValid && (options & WithShippedFiles)) {
        FValid = QFile::copy(SourcePath(QStringLiteral("Data/Config.ini")),
                             FilePath(QStringLiteral("Data/Config.ini")))
                 && CopyFolder(SourcePath(QStringLiteral("Data/Language")),
                               FilePath(QStringLiteral("Data/Language")));
    }
    if (FValid && (options & WithDatabase)) {
        QString error;
        FValid
            = CreateDatabaseFromSchema(SourcePath(QStringLiteral("Data/schema.sql")), DatabasePath(), &error);
        if (!FValid)
            qWarning("Could not create the test database: %s", qUtf8Printable(error));
    }
    // The AppDir is set even when a step failed, so tests must check IsValid().
    SetAppDir(Path());
}

TestAppDir::~TestAppDir()
{
    // The destructor body runs before FFolder removes the folder, so the database file inside it
    // is closed first.
    CloseDatabaseConnection();
    SetAppDir(QString());
}

QString TestAppDir::Path() const
{
    return FFolder.path() + QLatin1Char('/');
}

QString TestAppDir::FilePath(const QString &relative) const
{
    return Path() + relative;
}

QByteArray ReadZipMember(const QString &path, const char *member)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {};
    QByteArray content;
    zip_stat_t stat;
    if (zip_stat(archive, member, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, member, 0)) {
            content.resize(qsizetype(stat.size));
            // The buffer is sized to the reported size, then shrunk to what was actually read. A
            // read error (-1) is clamped to 0 and leaves the buffer empty.
            content.resize(qsizetype(qMax<zip_int64_t>(0, zip_fread(file, content.data(), stat.size))));
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return content;
}

ReceiptEditorValues SampleReceiptValues(const QString &number)
{
    ReceiptEditorValues values;
    values.ReceiptNO = number;
    values.RoomNo = QStringLiteral("A101");
    values.Price = QStringLiteral("120");
    values.Deposit = QStringLiteral("100");
    values.Days = QStringLiteral("2");
    values.CheckInDate = QStringLiteral("2026-12-13");
    values.CheckInTime = QStringLiteral("14:00:00");
    values.CheckOutDate = QStringLiteral("2026-12-15");
    values.CheckOutTime = QStringLiteral("12:00:00");
    values.Payee = QStringLiteral("管理员");
    // 340.00 is the price 120 times 2 days plus the deposit of 100.
    values.Total = QStringLiteral("340.00");
    values.TotalBig = QStringLiteral("叁佰肆拾零元零角零分");
    return values;
}
