#pragma once

#include "dataaccess/DatabaseBackups.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// The copy of an SQLite database that a backup and a restore make, consistent as of one
// moment even while another program writes. Only for the SQLite backups.

// What SQLite's result code rc says, as the operator should read it.
QString SqliteProblem(sqlite3 *handle, int rc);

// Every page of source into target (an empty file already there, which keeps its
// permission bits): the file's bytes under a read lock when that is possible at once, else
// through the online backup, which restarts by itself when another connection writes in
// between. False with the reason.
bool CopyPages(sqlite3 *source, const QString &target, const CopyProgress &progress, QString *reason);
