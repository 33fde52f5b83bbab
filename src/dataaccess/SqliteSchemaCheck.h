#pragma once

#include <QString>

struct sqlite3;

// Whether an SQLite file is one of ours and safe to put in place of the database: exactly
// the tables the program makes, column for column, only the indexes it knows, and nothing
// that acts by itself (no trigger, no view, no other object). A backup with a trigger would
// pass any check of its data and then rewrite the receipts on the next add. Only for the
// SQLite backups.

// Empty when the schema of handle is the program's, else the reason, naming the object.
QString ForeignSchemaObjects(sqlite3 *handle);
