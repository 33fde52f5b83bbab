#pragma once

#include <QString>

// Why a file could not be read or written, in the program's own words: the system's
// texts ("No such file or directory") are English whatever the interface language, and
// say less to a front desk than what is wrong with the path.

// Looks at the path after a failed read: missing, a folder, not readable.
QString ReadProblemText(const QString &path);
// Looks at the path after a failed write: no such folder, a folder, read-only, no right
// to write in the folder, or else the disk.
QString WriteProblemText(const QString &path);
// A system error number (errno) of a file operation.
QString FileErrorText(int errorNumber);
