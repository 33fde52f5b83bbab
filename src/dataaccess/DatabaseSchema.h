#pragma once

#include <QString>

// Creates a new database file from a schema script (Data/schema.sql). Refuses to touch a
// file that exists already.
bool CreateDatabaseFromSchema(const QString &schemaFile, const QString &databaseFile, QString *error);
