#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>

// A file the program writes for someone to open later (a backup, an export, a settings
// file) appears under its name whole or not at all: the bytes go into a hidden temporary
// file beside the target (same folder, so the last step is a rename on one file system),
// are synced to the disk, get their permission bits, and only then take the final name.
// A kill at any moment leaves either the old file or the new one, plus at most a
// temporary. Each temporary is noted in a small record (Data/Cache/unfinished) before it
// is made and the record goes when it is published or dropped, so the next start of the
// program or of piaofangctl removes what a killed writer left (RemoveUnfinishedTemporaries).

// The permission bits of a published file.
struct PublishedFileMode
{
    // What the user's umask gives a new file (0644 under umask 022): for exports, which
    // the user opens with other programs.
    static PublishedFileMode FromUmask();
    // The same for a file the desktop starts (a shortcut): 0755 under umask 022.
    static PublishedFileMode ExecutableFromUmask();
    // The bits of an existing file, never more (a copy of a 0600 Data.db stays 0600, with
    // the guests' ID-card numbers in it); the umask's when that file cannot be read.
    static PublishedFileMode SameAs(const QString &file);

    mode_t Bits = 0644;
};

enum class ExistingTarget {
    Replace, // an export written again over its old file
    Keep     // a backup: an existing file of the name is never overwritten (EEXIST)
};

class PublishedFile
{
public:
    PublishedFile(const QString &target, PublishedFileMode mode, ExistingTarget existing);
    // An unpublished temporary is removed.
    ~PublishedFile();
    PublishedFile(const PublishedFile &) = delete;
    PublishedFile &operator=(const PublishedFile &) = delete;

    // ".<target name>.<pid>.tmp" in the target's folder, for a writer that wants a path
    // (libxlsxwriter, libzip, SQLite). Call Create() first when the bits matter from the
    // first byte (a copy of the database): writers that open an existing file keep its bits.
    QString TemporaryPath() const { return FTemporary; }
    QString TargetPath() const { return FTarget; }
    // Makes the temporary file empty with the final bits (0 or errno).
    int Create();
    // Syncs the temporary, gives it its bits and its final name, and syncs the folder.
    // 0 on success, else the errno of the step that failed (EEXIST: Keep and the name is
    // taken); the temporary is removed on failure.
    int Publish();
    // Drops the temporary without publishing.
    void Discard();

private:
    void Finish();

    QString FTarget;
    QString FTemporary;
    QString FRecord; // empty when no record could be written (a read-only installation)
    PublishedFileMode FMode;
    ExistingTarget FExisting;
    bool FDone = false;
};

// A small file whole at once (a shortcut, a picture): 0 or the errno of the step that failed.
int PublishBytes(const QString &target, const QByteArray &bytes, PublishedFileMode mode,
                 ExistingTarget existing);

// Whether name is a temporary of PublishedFile (".<name>.<pid>.tmp", optionally followed
// by SQLite's "-journal"), and of which process.
bool IsPublishTemporaryName(const QString &name, pid_t *owner = nullptr);
// Removes the temporaries in folder whose writing process has ended (killed mid-write).
void RemoveAbandonedTemporaries(const QString &folder);
// Where the records of unfinished temporaries are kept (AppPath's Data/Cache/unfinished).
QString UnfinishedRecordsFolder();
// For the start of a program: removes the temporaries whose records name a writer that is
// gone, and those records. Only names of the temporary's pattern are removed, never what a
// symbolic link points to. Costs one directory listing when nothing was left; returns how
// many files were removed.
int RemoveUnfinishedTemporaries();
// Up to limit bytes from an open file, fewer at its end or on an error.
QByteArray ReadUpTo(int descriptor, qsizetype limit);
// When this process started (from the kernel's count since the boot); the current time
// when that cannot be read.
QDateTime ProcessStartTime();
// fsync of a file or a folder (a folder's entry of a new name); false when it failed.
bool SyncPath(const QString &path, bool directory);
