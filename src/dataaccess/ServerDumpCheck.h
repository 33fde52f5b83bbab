#pragma once

#include <QByteArray>
#include <QString>

// Whether a server dump holds only what the program's schema makes. A restore runs every
// entry of a dump as the program's account: a trigger, a view, a rule or a function of
// someone else's would act on the receipts from then on. Only for the server backups.

// Empty when every entry of listing (pg_restore --list's output) is one of the program's
// objects or their data, else the reason, naming the first few others.
QString ForeignDumpObjects(const QByteArray &listing);
