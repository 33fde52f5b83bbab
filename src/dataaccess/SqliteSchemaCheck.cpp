#include "SqliteSchemaCheck.h"

#include "dataaccess/BackupSteps.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/LocalSchema.h"
#include "dataaccess/SqliteFileCopy.h"
#include "dataaccess/SqliteHandle.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <sqlite3.h>

using BackupSteps::TranslateText;

namespace {

struct SchemaObject
{
    QString Type;
    QString Name;
    QString Sql; // as SQLite keeps it; empty for the indexes of a table's own constraints
};

// Every object of the file, as sqlite_master lists it.
bool ReadObjects(sqlite3 *handle, QList<SchemaObject> *objects, QString *problem)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "select type, name, coalesce(sql, '') from sqlite_master", -1,
                                &statement, nullptr);
    if (rc != SQLITE_OK) {
        *problem = SqliteProblem(handle, rc);
        return false;
    }
    auto text = [statement](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    };
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        objects->append({text(0), text(1), text(2)});
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *problem = SqliteProblem(handle, rc);
        return false;
    }
    return true;
}

// The objects a new database of this program has, by name (sqlite_sequence among them),
// plus the forms earlier versions gave an index before it was widened (kept by
// AddMissingIndexes, which never replaces an index).
struct Reference
{
    QHash<QString, SchemaObject> Objects;
    QHash<QString, QStringList> OlderIndexForms;
    bool Ok = false;
};

const Reference &OurSchema()
{
    static const Reference reference = [] {
        Reference made;
        SqliteHandle memory;
        QList<SchemaObject> objects;
        QString problem;
        made.Ok
            = memory.Open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0, nullptr)
              && sqlite3_exec(memory.Get(), LocalSchemaScript, nullptr, nullptr, nullptr) == SQLITE_OK
              && ReadObjects(memory.Get(), &objects, &problem);
        for (const SchemaObject &object : objects)
            made.Objects.insert(object.Name.toLower(), object);
        made.OlderIndexForms.insert(
            QStringLiteral("ix_receiptmain_roomno"),
            {QStringLiteral("CREATE INDEX ix_ReceiptMain_RoomNo ON tb_ReceiptMain (RoomNo)")});
        return made;
    }();
    return reference;
}

QString KindName(const QString &type)
{
    if (type == QLatin1String("table"))
        return TranslateText(QStringLiteral("数据表"));
    if (type == QLatin1String("index"))
        return TranslateText(QStringLiteral("索引"));
    if (type == QLatin1String("view"))
        return TranslateText(QStringLiteral("视图"));
    if (type == QLatin1String("trigger"))
        return TranslateText(QStringLiteral("触发器"));
    return type;
}

// The columns of ours a table of the file lacks, for a reason the operator can act on.
QStringList MissingColumns(sqlite3 *handle, const QString &table)
{
    QStringList missing;
    for (const DatabaseTable &ours : DatabaseTables()) {
        if (ours.Name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // The name is ours, not the file's: safe to put into the statement.
        const QByteArray sql = "select lower(name) from pragma_table_info('" + ours.Name.toUtf8() + "')";
        sqlite3_stmt *statement = nullptr;
        QStringList present;
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                present.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        }
        sqlite3_finalize(statement);
        for (const QString &column : ours.Columns) {
            if (!present.contains(column.toLower()))
                missing.append(column);
        }
    }
    return missing;
}

} // namespace

QString ForeignSchemaObjects(sqlite3 *handle)
{
    const Reference &ours = OurSchema();
    if (!ours.Ok)
        return TranslateText(QStringLiteral("无法读取本程序的数据库结构"));
    QList<SchemaObject> objects;
    QString problem;
    if (!ReadObjects(handle, &objects, &problem))
        return problem;

    QStringList problems;
    QHash<QString, bool> present;
    for (const SchemaObject &object : objects) {
        if (object.Type == QLatin1String("table"))
            present.insert(object.Name.toLower(), true);
    }
    // Indexes are added when the file is next opened; a table cannot be.
    for (const DatabaseTable &table : DatabaseTables()) {
        if (!present.contains(table.Name.toLower()))
            problems.append(TranslateText(QStringLiteral("缺少数据表 %1")).arg(table.Name));
    }
    for (const SchemaObject &object : objects) {
        const QString key = object.Name.toLower();
        const auto known = ours.Objects.constFind(key);
        const bool sameKind = known != ours.Objects.constEnd() && known->Type == object.Type;
        if (!sameKind) {
            problems.append(TranslateText(QStringLiteral("有不属于本程序的%1 %2"))
                                .arg(KindName(object.Type), object.Name));
            continue;
        }
        // The text SQLite keeps is the definition itself: the same text makes the same
        // columns, types, defaults, checks and collations. An index of a table's own
        // constraint has none and comes with a table already compared.
        if (object.Sql == known->Sql)
            continue;
        if (object.Type == QLatin1String("index") && ours.OlderIndexForms.value(key).contains(object.Sql))
            continue;
        const QStringList missing
            = object.Type == QLatin1String("table") ? MissingColumns(handle, object.Name) : QStringList();
        if (!missing.isEmpty())
            problems.append(TranslateText(QStringLiteral("数据表 %1 缺少字段 %2"))
                                .arg(object.Name, missing.join(QStringLiteral("、"))));
        else
            problems.append(TranslateText(QStringLiteral("%1 %2 的结构与本程序的不同"))
                                .arg(KindName(object.Type), object.Name));
    }
    // A foreign file may hold hundreds of objects: the first few say enough.
    constexpr qsizetype shown = 5;
    if (problems.size() > shown) {
        problems.resize(shown);
        problems.append(QStringLiteral("…"));
    }
    return problems.join(QStringLiteral("；"));
}
