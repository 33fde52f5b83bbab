#pragma once

#include "common/MessageBoxes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Stands in for the real message boxes: remembers every box and answers questions with
// the answers queued by the test (No when none is queued).
class MessageRecorder : public MessagePresenter
{
public:
    struct Message
    {
        MessageKind Kind;
        QString Caption;
        QString Text;
        QString Details;       // the folded technical part, if any
        bool TakesKeys = true; // false for a note that leaves the focus where it is
        // A box shown by another thread than the windows' one would crash the program.
        bool FromWindowThread = true;
    };

    void Show(MessageKind kind, const QString &caption, const QString &text) override;
    void ShowWithDetails(MessageKind kind, const QString &caption, const QString &text,
                         const QString &details) override;
    void Notify(const QString &caption, const QString &text) override;
    bool Confirm(const QString &question) override;

    QList<Message> Messages;
    QList<QString> Questions;
    QList<bool> Answers;

    QStringList Texts() const;
    void Clear();
};

// Installs a recorder for the lifetime of the object and returns it.
class RecordedMessages
{
public:
    RecordedMessages();
    ~RecordedMessages();
    MessageRecorder &operator*() { return *FRecorder; }
    MessageRecorder *operator->() { return FRecorder; }

private:
    MessageRecorder *FRecorder;
};

// A fresh AppDir of the test's own: Data/, Data/Language/, Data/Template/, optionally the
// shipped Config.ini and language files and a new database made from Data/schema.sql.
class TestAppDir
{
public:
    enum Option { Empty = 0, WithDatabase = 1, WithShippedFiles = 2 };
    explicit TestAppDir(int options = WithDatabase);
    ~TestAppDir();

    bool IsValid() const { return FValid; }
    QString Path() const;                            // with trailing '/'
    QString FilePath(const QString &relative) const; // Path() + relative
    QString DatabasePath() const { return FilePath(QStringLiteral("Data/Data.db")); }

private:
    QTemporaryDir FFolder;
    bool FValid = false;
};

QString SourcePath(const QString &relative); // a file of the source tree

// A receipt as the editor holds it: room A101 at 120 for two nights, deposit 100, total 340.
struct ReceiptEditorValues;
ReceiptEditorValues SampleReceiptValues(const QString &number);

// One member of a zip package (an .xlsx or .docx written by an export); empty when the
// package or the member cannot be read.
QByteArray ReadZipMember(const QString &path, const char *member);
