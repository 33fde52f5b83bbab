/*
 * Creates a new SQLite database by running a schema script against a file that does not exist yet,
 * and lists the tables and columns the program works with. Creation either leaves a complete
 * database or removes the file again. The table list is built once and handed out by reference.
 */
#include "DatabaseSchema.h"

#include "dataaccess/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

bool CreateDatabaseFromSchema(const QString &schemaFile, const QString &databaseFile, QString *error)
{
    // Keeps the message only when the caller gave somewhere to put it, so each failure is a single
    // return.
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // SQLITE_OPEN_CREATE would also open an existing file, and the script would then run over its
    // tables.
    if (QFileInfo::exists(databaseFile))
        return fail(QStringLiteral("%1 exists already").arg(databaseFile));
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(schemaFile));
    const QByteArray script = schema.readAll();

    SqliteHandle db;
    QString openError;
    if (!db.Open(databaseFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0, &openError))
        return fail(openError);
    char *message = nullptr;
    const bool created = sqlite3_exec(db.Get(), script.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    // Copied before sqlite3_free releases the buffer; a null message reads as empty.
    const QString errorText = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    // Closed before any removal, so the file is not deleted while still open.
    db.Close();
    if (!created) {
        // Half a database is worse than none: the next build or test makes it again.
        QFile::remove(databaseFile);
        return fail(errorText);
    }
    return true;
}

const QList<DatabaseTable> &DatabaseTables()
{
    // A function-local static, built on the first call; the returned reference stays valid until
    // the program ends.
    static const QList<DatabaseTable> tables{
        {"tb_User", {"ID", "UserName", "RealName", "PWD", "Power", "Status"}},
        {"tb_Room", {"ID", "RoomNo", "Price", "Deposit"}},
        {"tb_Remark", {"ID", "Name"}},
        {"tb_PrintSetting", {"id", "Logo", "QRCode", "ReceiptTitle", "RightRemark", "BottomRemark"}},
        {"tb_ReceiptMain", {"ID",        "ReceiptNO", "ReceiptDate", "RoomNo",    "Deposit",   "DepositBig",
                            "Price",     "Days",      "Charge",      "CheckIn",   "CheckOut",  "Payee",
                            "Total",     "TotalBig",  "TotalBig9",   "TotalBig8", "TotalBig7", "TotalBig6",
                            "TotalBig5", "TotalBig4", "TotalBig3",   "TotalBig2", "TotalBig1", "Remark"}},
        {"tb_ReceiptDetail",
         {"ID", "index", "ReceiptNO", "Name", "Phone", "IDCard", "PlateNo", "Address", "VIP"}},
    };
    return tables;
}
