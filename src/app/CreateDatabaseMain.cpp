#include "dataaccess/DatabaseSchema.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// piaofang-createdb <schema.sql> <Data.db>
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // the SQLite driver is a plug-in and needs an application
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: piaofang-createdb <schema.sql> <Data.db>\n");
        return 2;
    }
    QString error;
    if (!CreateDatabaseFromSchema(arguments.at(1), arguments.at(2), &error)) {
        std::fprintf(stderr, "piaofang-createdb: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
