#pragma once

#include <QSqlDatabase>
#include <QString>

// Brings a server database the program made with an older schema (version, as
// tb_SchemaVersion says) up to ServerSchemaVersion in place, in one transaction; true at
// once when it is there already. Another desk upgrading at the same moment is waited for,
// and its work is not done twice. On failure the database stays as it was and error says
// why in the program's own words: above all, when the account may not change tables the
// program did not make under it.
bool UpgradeServerSchema(const QSqlDatabase &db, int version, QString *error = nullptr);
