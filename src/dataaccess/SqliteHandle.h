#pragma once

struct sqlite3;

// The SQLite handle behind the program's open connection, for the work Qt SQL has no call
// for (the online backup). nullptr when the database is unreachable. The handle belongs
// to the connection: valid until the next CloseDatabaseConnection or reopen.
sqlite3 *OpenDatabaseHandle();
