#pragma once

#include <QString>

// Turns a statement written in the Jet dialect into SQLite: "select top N ..." becomes
// "select ... LIMIT N", #yyyy-MM-dd HH:mm:ss# date literals become text literals. Text in
// quotes and [bracketed] names are left as they are. LCase() is a function of the
// connection, [index] and % wildcards are SQLite's own, and text columns compare without
// regard to case by their collation.
QString JetToSqlite(const QString &jetSql);

// The same statement for a PostgreSQL server holding Data/schema-postgresql.sql: "top N"
// becomes LIMIT, date literals become text literals, LCase/UCase/InStr become
// lower/upper/strpos, [name] becomes the lower-case quoted name ([index] → "index") and a
// cast to integer becomes one to bigint, as wide as SQLite's. Text columns of the schema
// compare without regard to case (citext), so = and LIKE behave as on SQLite; "?" stays
// for Qt to number.
QString JetToPostgres(const QString &jetSql);
