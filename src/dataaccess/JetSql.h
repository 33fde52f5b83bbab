#pragma once

#include <QString>

// Turns a statement written in the Jet dialect into SQLite: "select top N ..." becomes
// "select ... LIMIT N", #yyyy-MM-dd HH:mm:ss# date literals become text literals. Text in
// quotes and [bracketed] names are left as they are. LCase() is a function of the
// connection, [index] and % wildcards are SQLite's own, and text columns compare without
// regard to case by their collation.
QString JetToSqlite(const QString &jetSql);
