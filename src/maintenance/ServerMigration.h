#pragma once

#include "dataaccess/ServerDatabase.h"

#include <QString>
#include <QStringList>

// Moves a hotel from its local database file to a server database that several desks
// share: every row of every table with its ID, the counters after the highest ID ever
// given, the running number of the receipts. Everything goes in one server transaction
// and is compared (rows, highest ID, money sums) before it is committed, so the server
// ends with either the whole hotel or nothing of it.

struct MigrationOutcome
{
    bool Ok = false;
    QString Reason;     // why not, in the operator's words
    QStringList Report; // one line per table: what was compared and whether it agrees
};

// databaseFile is read through a connection of its own, only for reading; runningNumber
// is the desk's ReceiptNOBeginNum; one missing or not a number moves as the first number,
// which is what the desk would give. A server database that already holds receipts, guests,
// rooms or remarks is refused: its IDs would collide with the moved ones. The server's
// fixed rows (the first administrator, the print settings) give way to the local ones.
MigrationOutcome MigrateToServer(const QString &databaseFile, const QString &runningNumber,
                                 const ServerSettings &server);
