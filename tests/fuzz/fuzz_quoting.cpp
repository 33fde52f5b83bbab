// Any text, quoted into a statement or bound to it, is stored as its well-formed form and
// never changes another row or column.
#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once in LLVMFuzzerInitialize and never deleted, so the database under it lasts for the
// whole run.
QTemporaryDir *Folder = nullptr;

// Reads a remark's Name back by ID. A missing row aborts the run.
QString Name(int id)
{
    QSqlQuery query;
    if (!GetQuery(query, QStringLiteral("select Name from tb_Remark where ID = ?"), {id}) || !query.next())
        std::abort();
    return query.value(0).toString();
}

// Gives one line per table, tb_Room and tb_User, holding the row count and every row joined
// together. Comparing it before and after an update shows whether any of those rows changed.
QString Snapshot()
{
    QSqlQuery query;
    if (!GetQuery(query,
                  QStringLiteral(
                      "select count(*), group_concat(ID || ':' || RoomNo || ':' || Price, ';') from tb_Room "
                      "union all select count(*), group_concat(UserName || PWD, ';') from tb_User")))
        std::abort();
    QString text;
    while (query.next())
        text += query.value(0).toString() + QLatin1Char('|') + query.value(1).toString() + QLatin1Char('\n');
    return text;
}

} // namespace

// Runs once per process. It builds the SQLite database from the schema and adds three remarks; the
// checks expect them to have IDs 1, 2 and 3, with the third named "sentinel".
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    Folder = new QTemporaryDir;
    QDir(Folder->path()).mkpath(QStringLiteral("Data"));
    SetAppDir(Folder->path());
    if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), DatabaseFilePath(),
                                  nullptr)
        || !ExecSql(QStringLiteral("insert into tb_Remark(Name) values('a'), ('b'), ('sentinel')"))
        || !ExecSql(QStringLiteral("insert into tb_Room(RoomNo, Price, Deposit) values('101', 88, 100)")))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Raw UTF-16 units, so that unpaired surrogates and NUL come through.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString expected = WellFormedText(text);
    // Being static, it is taken only on the first input, before any update, and every later input
    // compares against it.
    static const QString before = Snapshot();
    // Neither write may be refused or stored as anything but the well-formed text.
    const bool quoted = ExecSql(QStringLiteral("update tb_Remark set Name = ") + QuotedStr(text)
                                + QStringLiteral(" where ID = 1"));
    const bool bound = ExecSql(QStringLiteral("update tb_Remark set Name = ? where ID = 2"), {text});
    // Prints which property broke before aborting, so a crash report names the failing check.
    const auto check = [](bool holds, const char *what) {
        if (!holds) {
            std::fprintf(stderr, "broken: %s\n", what);
            std::abort();
        }
    };
    check(quoted, "the quoted text was refused");
    check(bound, "the bound text was refused");
    check(Name(1) == expected, "the quoted text came back changed");
    check(Name(2) == expected, "the bound text came back changed");
    check(Name(3) == QLatin1String("sentinel") && Snapshot() == before, "another row changed");
    return 0;
}
