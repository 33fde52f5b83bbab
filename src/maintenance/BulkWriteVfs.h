#pragma once

struct sqlite3;

// A file system layer for SQLite that gathers consecutive page writes into large ones.
// Copying a database page by page otherwise costs one system call per 4 KB page, which
// for a large file is most of what the copy costs beyond the disk itself. Only for files
// that nothing else reads while they are written, such as a backup before it is named.

// The name to give sqlite3_open_v2; registered on first use.
const char *BulkWriteVfsName();

// Writes what is gathered for the main file of db to the file; SQLITE_OK or the error
// code of the write (errno tells why). Closing the connection writes it as well, but
// cannot report a failure.
int FlushBulkWrites(sqlite3 *db);
