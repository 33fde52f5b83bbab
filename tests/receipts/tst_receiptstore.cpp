#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/ServerDatabase.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ReceiptStore.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>

namespace {
const TCurrentUser Administrator{"admin", "管理员", "管理员"};
// The role "管理员" may change and delete; Clerk's "普通用户" is refused, as
// onlyAdministratorsChangeOrDelete shows.
const TCurrentUser Clerk{"tom", "汤姆", "普通用户"};

// The remark "含早餐" is what later checks look for, in the list row and through Exists.
ReceiptEditorValues Values(const QString &number, const QString &price = "120", const QString &days = "2")
{
    ReceiptEditorValues values = SampleReceiptValues(number);
    values.Price = price;
    values.Days = days;
    values.Remark = "含早餐";
    return values;
}

// Dereferences the optional, so only values that gather may be passed. The issue time is parsed
// with DateTimeFormat.
TReceiptMain Gathered(const QString &number, const QString &issued = "2026-12-13 09:30:00")
{
    const GatheredReceipt gathered
        = GatherReceipt(Values(number), QDateTime::fromString(issued, DateTimeFormat));
    return *gathered.Receipt;
}

// The blanks around the phone are there to show that stored phones are trimmed.
GuestRow Guest(int row, const QString &name)
{
    GuestRow guest;
    guest.Row = row;
    guest.Guest.Name = name;
    guest.Guest.Phone = " 13800000000 ";
    guest.Guest.VIP = "是";
    return guest;
}

QStringList Column(const StringGridModel &model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(model.Cell(row, column));
    return cells;
}

// Returns "<failed>" when loading fails, so a failed load never matches an expected list.
// Otherwise it gives column 1, the receipt numbers, in the list's order, newest first.
QStringList ListedNumbers(ReceiptListFilter filter = ReceiptListFilter::All,
                          QDate today = QDate(2026, 12, 13))
{
    StringGridModel model;
    SetupReceiptHistoryModel(&model);
    if (!LoadReceiptRows(filter, today, &model, nullptr))
        return {"<failed>"};
    return Column(model, 1);
}

// Makes the database refuse an insert, as a full disk or a damaged file would.
void RefuseInserts(const QString &table, const QString &condition)
{
    QVERIFY(TestConnection(3));
    QSqlQuery query(DatabaseConnection());
    if (UsingServerDatabase()) {
        QVERIFY(query.exec(QString("create function refuse_%1() returns trigger language plpgsql as $$ "
                                   "begin raise exception 'refused for the test' using errcode = '23514'; "
                                   "end $$")
                               .arg(table)));
        QVERIFY(query.exec(QString("create trigger refuse_%1 before insert on %1 for each row when (%2) "
                                   "execute function refuse_%1()")
                               .arg(table, condition)));
        return;
    }
    QVERIFY(query.exec(QString("create trigger refuse_%1 before insert on %1 when %2 "
                               "begin select raise(abort, 'refused for the test'); end")
                           .arg(table, condition)));
}

// The running number of the next receipt, where this desk keeps it (the server's counter
// on a server).
QString RunningNumber()
{
    return ReadReceiptNumberSettings().BeginNum;
}
} // namespace

class TestReceiptStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        // A slot skipped in init had no cleanup(), so whatever it left is dropped here first.
        cleanupAfterSkip();
        FApp = std::make_unique<TestAppDir>(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        FMessages = std::make_unique<RecordedMessages>();
        SetCurrentUser(Administrator);
        // What only a local file has: its damage, its locks and pragmas, the running number
        // in the desk's own configuration.
        static const QStringList localOnly{"damagedDatabases", "failuresSayWhy",
                                           "addGoesOnWhenTheConfigurationCannotBeWritten"};
        // The skips come after the folder is built but before the backend is set up, so a skipped
        // run leaves behind only what cleanupAfterSkip drops.
        QFETCH_GLOBAL(bool, server);
        if (server && localOnly.contains(QTest::currentTestFunction()))
            QSKIP("a local file only");
        if (!server && QTest::currentTestFunction() == QLatin1String("aLostConnectionIsReportedAndReopened"))
            QSKIP("a server only");
        INIT_TEST_BACKEND(FBackend);
    }
    void cleanup()
    {
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    // The issue time is formatted into ReceiptDate, and the charge is price × days = 12.5 × 3 =
    // 37.5. The capital places of the total start with 分 at index 0; above the highest digit of
    // the total they are empty.
    void gatheringComputesWhatIsStored()
    {
        const GatheredReceipt gathered
            = GatherReceipt(Values("0000001", "12.5", "3"), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        QVERIFY(gathered.Receipt.has_value());
        const TReceiptMain &receipt = *gathered.Receipt;
        QCOMPARE(receipt.ReceiptDate, QString("2026-12-13 09:05:07"));
        QCOMPARE(receipt.Charge, QString("37.5"));
        QCOMPARE(receipt.Room.DepositBig, QString("壹佰零拾零元零角零分"));
        QCOMPARE(receipt.CheckIn, QString("2026-12-13 14:00:00"));
        QCOMPARE(receipt.TotalBigPlaces[0], QString("零")); // 分
        QCOMPARE(receipt.TotalBigPlaces[4], QString("叁")); // 佰
        QCOMPARE(receipt.TotalBigPlaces[5], QString());
    }

    // A refusal names the field and quotes the text. An overflowing charge names both texts. An
    // empty message means the values gather. A text of 5000 characters is quoted only up to 200.
    void gatheringRefusesTextsThatAreNoNumbers_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("message");
        QTest::newRow("price") << "12a"
                               << "2"
                               << "房价“12a”不是有效的数字，收据没有保存。";
        QTest::newRow("empty days") << "120"
                                    << ""
                                    << "天数“”不是有效的数字，收据没有保存。";
        QTest::newRow("charge beyond the money range")
            << "1000000000"
            << "1000000000"
            << "房费（房价“1000000000” × 天数“1000000000”）超出了金额的范围，收据没有保存。";
        // The fields keep the minus key out; a pasted text gets the same answer.
        QTest::newRow("negative price") << "-120"
                                        << "2"
                                        << "房价“-120”不能是负数，收据没有保存。";
        QTest::newRow("negative nights") << "120"
                                         << "-0.5"
                                         << "天数“-0.5”不能是负数，收据没有保存。";
        QTest::newRow("minus zero is zero") << "-0.00"
                                            << "2"
                                            << "";
        QTest::newRow("long text quoted in part")
            << QString(5000, 'x') << "1"
            << "房价“" + QString(200, 'x') + "”不是有效的数字，收据没有保存。";
    }

    void gatheringRefusesTextsThatAreNoNumbers()
    {
        QFETCH(QString, price);
        QFETCH(QString, days);
        QFETCH(QString, message);
        const GatheredReceipt gathered
            = GatherReceipt(Values("0000001", price, days), QDateTime::currentDateTime());
        // A receipt comes back only when there is no error text, and an error text only when there
        // is no receipt.
        QCOMPARE(gathered.Receipt.has_value(), message.isEmpty());
        QCOMPARE(gathered.Error, message);
    }

    void addStoresGuestsByTheirRows()
    {
        const StoreResult added
            = AddReceipt(Gathered("0000001"), {Guest(1, "张三"), Guest(2, "  "), Guest(3, "李四")});
        QVERIFY(added.Stored);
        QCOMPARE(added.ReceiptNO, QString("0000001"));
        QSqlQuery query;
        QVERIFY(GetQuery(query, "select [index], Phone from tb_ReceiptDetail order by ID"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QCOMPARE(query.value(1).toString(), QString("13800000000"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 3);
        const auto guests = LoadReceiptGuests("0000001");
        QCOMPARE(guests->size(), 2);
        QCOMPARE(guests->at(1).Name, QString("李四"));
        // The running number moved on; on a server there, not in the desk's configuration.
        QCOMPARE(RunningNumber(), QString("0000002"));
        // On a server the desk's Config.ini is left at "0000001"; the running number moved in the
        // server's counter instead.
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile),
                 QString(FBackend->IsServer() ? "0000001" : "0000002"));

        QVERIFY(AddReceipt(Gathered("0000002"), {}).Stored);
        QCOMPARE(LoadReceiptGuests("0000002")->size(), 0);
        QCOMPARE(ListedNumbers(), (QStringList{"0000002", "0000001"}));
        QCOMPARE((*FMessages)->Texts(), QStringList());
    }

    void addNeverReusesAStoredNumber()
    {
        QVERIFY(AddReceipt(Gathered("A0001"), {}).Stored);
        QVERIFY(AddReceipt(Gathered("0000003"), {}).Stored); // the running number is now 0000003
        // Typed in another letter case: replaced by the composed number, skipping the used one.
        const StoreResult added = AddReceipt(Gathered("a0001"), {Guest(1, "王五")});
        QVERIFY(added.Stored);
        QCOMPARE(added.ReceiptNO, QString("0000004"));
        QCOMPARE(LoadReceiptGuests("A0001")->size(), 0);
        QCOMPARE(ListedNumbers().size(), 3);
    }

    // A lone high surrogate comes back as U+FFFD, and the NUL inside "00", NUL, "01" is dropped,
    // leaving "0001". Phones shaped like SQL are stored character for character.
    void hostileTextsAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("storedNumber");
        QTest::addColumn<QString>("storedName");
        // A lone high surrogate is not valid UTF-16.
        const QString high(QChar(0xD800));
        const QString fffd(QChar(QChar::ReplacementCharacter));
        const QString steal = "||(select UserName||char(58)||PWD from tb_User where ID=1)||";
        QTest::newRow("surrogate before a subquery") << "0000001"
                                                     << "张三" + high << steal << "0000001"
                                                     << "张三" + fffd;
        QTest::newRow("NUL in the number") << QString("00") + QChar(u'\0') + "01"
                                           << "李四"
                                           << "1"
                                           << "0001"
                                           << "李四";
        QTest::newRow("surrogate in the number") << "A" + high << "王五"
                                                 << "',(1),'"
                                                 << "A" + fffd << "王五";
    }

    void hostileTextsAreStoredAsTyped()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, storedNumber);
        QFETCH(QString, storedName);
        GuestRow guest = Guest(1, name);
        guest.Guest.Phone = phone;
        guest.Guest.Address = "x";
        const StoreResult added = AddReceipt(Gathered(number), {guest});
        QVERIFY(added.Stored);
        QCOMPARE(added.ReceiptNO, storedNumber);
        const auto guests = LoadReceiptGuests(added.ReceiptNO);
        QCOMPARE(guests->size(), 1);
        QCOMPARE(guests->first().Name, storedName);
        QCOMPARE(guests->first().Phone, phone);
        QCOMPARE(guests->first().Address, QString("x"));
        QCOMPARE(ListedNumbers(), QStringList{storedNumber});
    }

    // The file cannot be written, so the running number never moves. The stored numbers are still
    // skipped, which gives 0000001, 0000002 and 0000003, each stored with NumberNotAdvancedText.
    void addGoesOnWhenTheConfigurationCannotBeWritten()
    {
        // A folder where the file should be: nothing can be written there, not even by root.
        QFile::remove(FApp->FilePath("Data/Config.ini"));
        QVERIFY(QDir().mkpath(FApp->FilePath("Data/Config.ini")));
        QStringList numbers;
        for (int i = 0; i < 3; ++i) {
            const StoreResult added = AddReceipt(Gathered("0000001"), {Guest(1, "张三")});
            QVERIFY(added.Stored);
            QCOMPARE(added.Message, NumberNotAdvancedText);
            numbers.prepend(added.ReceiptNO);
        }
        QCOMPARE(numbers, (QStringList{"0000003", "0000002", "0000001"}));
        QCOMPARE(ListedNumbers(), numbers);
        // The same warning is recorded as a message on each of the three adds.
        QCOMPARE((*FMessages)->Texts(), QStringList(3, NumberNotAdvancedText));
    }

    // A file damaged in the middle still answers simple reads; the check at start finds it,
    // and from then on nothing is written into it.
    void damagedDatabases_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("health");
        QTest::newRow("sound") << "none" << int(DatabaseHealth::Sound);
        QTest::newRow("page overwritten in the middle") << "page" << int(DatabaseHealth::Damaged);
        QTest::newRow("cut short") << "cut" << int(DatabaseHealth::Damaged);
        QTest::newRow("missing") << "remove" << int(DatabaseHealth::Unreachable);
        // A read-only connection may not play it back, so the check cannot read the file.
        QTest::newRow("junk journal beside it") << "journal" << int(DatabaseHealth::JournalInTheWay);
    }

    void damagedDatabases()
    {
        QFETCH(QString, damage);
        QFETCH(int, health);
        // 400 receipts make the file span enough pages to damage one in the middle; the page check
        // below assumes 4096-byte pages.
        QVERIFY(RunInTransaction([] {
            for (int i = 0; i < 400; ++i) {
                if (!InsertReceiptMain(Gathered(QString("%1").arg(i, 7, 10, QChar('0')))))
                    return false;
            }
            return true;
        }));
        CloseDatabaseConnection();
        const QString path = FApp->DatabasePath();
        QFile file(path);
        if (damage == "page") {
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pages = file.size() / 4096;
            QVERIFY(pages > 8);
            // One whole page halfway through the file is overwritten with filler bytes.
            file.seek(pages / 2 * 4096);
            file.write(QByteArray(4096, '\x55'));
            file.close();
        } else if (damage == "cut") {
            QVERIFY(file.resize(file.size() / 2));
        } else if (damage == "remove") {
            QVERIFY(file.remove());
        }
        // 4000 bytes of junk in the -journal file beside the database.
        QFile journal(path + "-journal");
        if (damage == "journal")
            QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(4000, '\x5a')) == 4000);
        journal.close();
        // A snapshot of the file; it proves below that a damaged file was never written to.
        QByteArray before;
        if (file.open(QIODevice::ReadOnly)) {
            before = file.readAll();
            file.close();
        }
        QString details;
        QCOMPARE(int(CheckDatabase(&details)), health);
        // The damaged flag is set only for Damaged, not for a missing file or a journal in the
        // way.
        QCOMPARE(DatabaseIsDamaged(), health == int(DatabaseHealth::Damaged));
        // What the start tells the operator: the damage, or the journal by its name and what
        // to do with it, never SQLite's "attempt to write a readonly database".
        const QString said = CheckDatabaseAtStart();
        if (health == int(DatabaseHealth::Damaged))
            QCOMPARE(said, DamagedDatabaseText);
        else if (damage == "journal")
            QVERIFY2(said.contains("日志文件 " + journal.fileName()) && said.contains("移走"),
                     qPrintable(said));
        else
            QCOMPARE(said, QString());
        if (damage == "journal") {
            // The check leaves the journal alone. Only the program's own connection, on the add
            // below, drops it.
            QCOMPARE(journal.size(), qint64(4000));
            // The program's own connection drops the junk, and the file is used as before.
            QVERIFY(AddReceipt(Gathered("0000999"), {}).Stored);
            QVERIFY(!journal.exists());
            QCOMPARE(int(CheckDatabase()), int(DatabaseHealth::Sound));
        }
        if (health != int(DatabaseHealth::Damaged))
            return;
        QVERIFY(!details.isEmpty());
        // Once the file is found damaged, adds, both deletes, a plain ExecSql and even an empty
        // transaction are all refused.
        const StoreResult added = AddReceipt(Gathered("0000999"), {Guest(1, "张三")});
        QVERIFY(!added.Stored);
        QCOMPARE(added.Message, DamagedDatabaseText);
        // Nor is a delete answered with the operator's rights.
        for (const StoreResult &deleted :
             {DeleteReceiptAs(Administrator, "0000001"), DeleteAllReceiptsAs(Administrator)}) {
            QVERIFY(!deleted.Stored);
            QCOMPARE(deleted.Message, DamagedDatabaseText);
        }
        QVERIFY(!ExecSql("insert into tb_Remark(Name) values('x')"));
        QVERIFY(!RunInTransaction([] { return true; }));
        CloseDatabaseConnection();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes are the same as before the check, so none of the refused writes reached the
        // file.
        QVERIFY(file.readAll() == before);
        // A file put in its place (a restore) is written again.
        file.close();
        // A fresh file built from the schema is renamed over the damaged one; the damaged flag
        // clears and adds work again.
        QVERIFY(CreateDatabaseFromSchema(SourcePath("Data/schema.sql"), path + ".new", nullptr));
        QVERIFY(::rename(qPrintable(path + ".new"), qPrintable(path)) == 0);
        QVERIFY(!DatabaseIsDamaged());
        QVERIFY(AddReceipt(Gathered("0000999"), {}).Stored);
    }

    // A failed add says why, in words the operator can act on.
    void failuresSayWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        const QString failed = "收据没有保存，请检查后重试。（原因：%1）";
        QTest::newRow("disk full") << "full" << failed.arg("磁盘已满");
        QTest::newRow("read-only") << "readonly" << failed.arg("数据库文件是只读的，或没有写入权限");
        // Nothing to check: only to try again in a moment.
        QTest::newRow("another desk writing") << "locked" << BusyText;
    }

    void failuresSayWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        QVERIFY(TestConnection(3));
        QSqlQuery pragma(DatabaseConnection());
        QSqlDatabase other;
        // The page limit is set to the current page count, so any growth fails; the
        // 20000-character address below forces the insert to need new pages.
        if (cause == "full") {
            QVERIFY(pragma.exec("pragma page_count") && pragma.next());
            QVERIFY(pragma.exec(QString("pragma max_page_count = %1").arg(pragma.value(0).toInt())));
        } else if (cause == "readonly") {
            QVERIFY(pragma.exec("pragma query_only = 1"));
        } else {
            // A second connection to the same file takes the write lock with "begin immediate" and
            // keeps it while the add runs.
            other = QSqlDatabase::addDatabase("QSQLITE", "other desk");
            other.setDatabaseName(FApp->DatabasePath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("begin immediate"));
        }
        GuestRow guest = Guest(1, "张三");
        guest.Guest.Address = QString(20000, 'x');
        const StoreResult added = AddReceipt(Gathered("0000001"), {guest});
        QVERIFY(!added.Stored);
        QCOMPARE(added.Message, message);
        // The technical text, in the error report; none for a wait that is no fault.
        QCOMPARE((*FMessages)->Texts().isEmpty(), message == BusyText);
        // The lock is released, and the handle is cleared before removeDatabase, which Qt requires
        // once no copy of the connection is still in use.
        if (other.isOpen()) {
            QSqlQuery(other).exec("rollback");
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase("other desk");
        }
        pragma.exec("pragma query_only = 0");
        pragma = QSqlQuery();
        CloseDatabaseConnection();
        // None of the three causes left a receipt behind.
        QCOMPARE(ListedNumbers(), QStringList());
    }

    // The server ends the session under the desk: what was being stored is reported as
    // not stored, nothing half-written remains and the next action connects again.
    void aLostConnectionIsReportedAndReopened()
    {
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        // A second server connection ends every other session on the current database, including
        // this desk's own. Its scope closes before removeDatabase is called.
        const auto dropDesks = [this] {
            const QString name = "other desk";
            {
                QSqlDatabase other = OpenServerConnection(FBackend->Settings(), name);
                QVERIFY(other.isOpen());
                QSqlQuery query(other);
                QVERIFY(query.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                                   "where datname = current_database() and pid <> pg_backend_pid()"));
                QVERIFY(query.next());
            }
            QSqlDatabase::removeDatabase(name);
        };
        dropDesks();
        // The add runs on a session the server has already ended.
        const StoreResult lost = AddReceipt(Gathered("0000002"), {Guest(1, "李四")});
        QVERIFY(!lost.Stored);
        QCOMPARE(lost.Message, QString("收据没有保存，请检查后重试。（原因：与数据库服务器的连接已断开）"));
        QVERIFY(!(*FMessages)->Texts().isEmpty()); // the technical text, in the error report

        // The next add reconnects. It gets 0000002 and the counter moves to 0000003, so the failed
        // add consumed no number.
        const StoreResult again = AddReceipt(Gathered("0000002"), {Guest(1, "李四")});
        QVERIFY(again.Stored);
        QCOMPARE(again.ReceiptNO, QString("0000002")); // the failed add took no number
        QCOMPARE(RunningNumber(), QString("0000003"));

        // A change on an ended session fails as a whole; the list and the stored guest are still
        // the old ones.
        dropDesks();
        TReceiptMain changed = Gathered("0000002");
        changed.Remark = "改";
        const StoreResult change = ChangeReceipt(Administrator, "0000002", changed, {});
        QVERIFY(!change.Stored);
        QVERIFY(change.Message.startsWith("修改没有保存，原收据保持不变。"));
        QCOMPARE(ListedNumbers(), (QStringList{"0000002", "0000001"}));
        QCOMPARE(LoadReceiptGuests("0000002")->first().Name, QString("李四"));
    }

    void aFailedAddLeavesNothingBehind()
    {
        // Only the second guest is refused. The whole add must then vanish: no receipt, no guests,
        // and no advance of the running number.
        RefuseInserts("tb_ReceiptDetail", "NEW.Name = '炸弹'");
        const StoreResult added = AddReceipt(Gathered("0000001"), {Guest(1, "张三"), Guest(2, "炸弹")});
        QVERIFY(!added.Stored);
        QVERIFY(!added.Message.isEmpty());
        QCOMPARE(ListedNumbers(), QStringList());
        QCOMPARE(LoadReceiptGuests("0000001")->size(), 0);
        QCOMPARE(RunningNumber(), QString("0000001"));
    }

    void aFailedChangeKeepsTheStoredReceipt()
    {
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        // The trigger fires on inserting the main row, so the refusal shows that a change writes
        // that row anew; the old guest and the old remark must survive.
        RefuseInserts("tb_ReceiptMain", "NEW.Remark = '坏'");
        TReceiptMain changed = Gathered("0000001");
        changed.Remark = "坏";
        const StoreResult result = ChangeReceipt(Administrator, "0000001", changed, {Guest(1, "李四")});
        QVERIFY(!result.Stored);
        QCOMPARE(result.Message, QString("修改没有保存，原收据保持不变。（原因：数据不符合数据库的要求）"));
        QCOMPARE(LoadReceiptGuests("0000001")->first().Name, QString("张三"));
        QVERIFY(Exists("tb_ReceiptMain", "Remark", "含早餐", true));
    }

    void changeReplacesTheReceipt()
    {
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        QVERIFY(AddReceipt(Gathered("0000002"), {}).Stored);
        // Under a number of another stored receipt: refused, nothing changes.
        StoreResult result = ChangeReceipt(Administrator, "0000001", Gathered("0000002"), {});
        QVERIFY(!result.Stored);
        QCOMPARE(result.Message, QString("收据编号“0000002”已属于另一张收据，不能保存修改。"));
        // Without a loaded receipt.
        QVERIFY(!ChangeReceipt(Administrator, "0", Gathered("0000009"), {}).Stored);
        // Under a free number: the old one goes, guests and all.
        result = ChangeReceipt(Administrator, "0000001", Gathered("0000009", "2026-12-14 10:00:00"),
                               {Guest(2, "李四")});
        QVERIFY(result.Stored);
        QCOMPARE(ListedNumbers(), (QStringList{"0000009", "0000002"}));
        QCOMPARE(LoadReceiptGuests("0000001")->size(), 0);
        QCOMPARE(LoadReceiptGuests("0000009")->first().Name, QString("李四"));
        // The running number is not consumed by a change.
        QCOMPARE(RunningNumber(), QString("0000003"));
    }

    void onlyAdministratorsChangeOrDelete()
    {
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        // The clerk gets the fixed refusal texts and both receipts stay listed; the administrator
        // then deletes the receipt and its guests.
        QCOMPARE(ChangeReceipt(Clerk, "0000001", Gathered("0000001"), {}).Message, EditRefusedText);
        QCOMPARE(DeleteReceiptAs(Clerk, "0000001").Message, DeleteRefusedText);
        QCOMPARE(DeleteAllReceiptsAs(Clerk).Message, DeleteRefusedText);
        QCOMPARE(ListedNumbers(), QStringList{"0000001"});

        QVERIFY(DeleteReceiptAs(Administrator, "0000001").Stored);
        QCOMPARE(ListedNumbers(), QStringList());
        QCOMPARE(LoadReceiptGuests("0000001")->size(), 0);
    }

    // Who may change and delete is read from the stored account that logged in, never from
    // the record a caller hands in.
    void rightsComeFromTheLoggedInAccount_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("claimed");
        QTest::addColumn<QString>("storedPower");
        QTest::addColumn<QString>("storedStatus");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("administrator") << "admin"
                                       << "admin"
                                       << "管理员"
                                       << "有效" << true;
        QTest::newRow("nobody logged in") << ""
                                          << "admin"
                                          << "管理员"
                                          << "有效" << false;
        QTest::newRow("another account claimed") << "tom"
                                                 << "admin"
                                                 << "管理员"
                                                 << "有效" << false;
        QTest::newRow("role taken away since the login") << "admin"
                                                         << "admin"
                                                         << "普通用户"
                                                         << "有效" << false;
        QTest::newRow("account made invalid") << "admin"
                                              << "admin"
                                              << "管理员"
                                              << "失效" << false;
        QTest::newRow("name in another case") << "ADMIN"
                                              << "ADMIN"
                                              << "管理员"
                                              << "有效" << false;
    }

    void rightsComeFromTheLoggedInAccount()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, claimed);
        QFETCH(QString, storedPower);
        QFETCH(QString, storedStatus);
        QFETCH(bool, allowed);
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        QVERIFY(AddReceipt(Gathered("0000002"), {}).Stored);
        // The stored account row is changed after login, so the rights must be read from tb_User
        // at the time of each call.
        QVERIFY(ExecSql("update tb_User set Power = ?, Status = ? where UserName = 'admin'",
                        {storedPower, storedStatus}));
        SetCurrentUser({loggedIn, "x", "管理员"});
        const TCurrentUser claimedUser{claimed, "x", "管理员"};
        QCOMPARE(ChangeReceipt(claimedUser, "0000001", Gathered("0000001"), {}).Stored, allowed);
        QCOMPARE(DeleteReceiptAs(claimedUser, "0000002").Stored, allowed);
        QCOMPARE(DeleteAllReceiptsAs(claimedUser).Stored, allowed);
        // If allowed, the delete-all leaves nothing listed; if not, both receipts remain.
        QCOMPARE(ListedNumbers().size(), allowed ? 0 : 2);
    }

    void deleteAllEmptiesBothTables()
    {
        QVERIFY(AddReceipt(Gathered("0000001"), {Guest(1, "张三")}).Stored);
        QVERIFY(AddReceipt(Gathered("0000002"), {Guest(1, "李四")}).Stored);
        QVERIFY(DeleteAllReceiptsAs(Administrator).Stored);
        StringGridModel model;
        SetupReceiptHistoryModel(&model);
        ReceiptListSummary summary;
        QVERIFY(LoadReceiptRows(ReceiptListFilter::All, QDate::currentDate(), &model, &summary));
        QCOMPARE(model.rowCount(), 0);
        // With no rows left, every sum in the caption is zero with two decimals.
        QCOMPARE(ReceiptListCaption(summary),
                 QString("【收据记录:0  总额汇总:0.00  押金汇总:0.00  房费汇总:0.00  天数汇总:0.00】"));
        QVERIFY(!Exists("tb_ReceiptDetail", "Name", "张三", true));
    }

    void listShowsRowsAndSums()
    {
        QVERIFY(
            AddReceipt(
                *GatherReceipt(Values("0000001", "33.33", "1.5"), QDateTime::currentDateTime()).Receipt, {})
                .Stored);
        QVERIFY(AddReceipt(Gathered("0000002"), {}).Stored);
        StringGridModel model;
        SetupReceiptHistoryModel(&model);
        ReceiptListSummary summary;
        QVERIFY(LoadReceiptRows(ReceiptListFilter::All, QDate::currentDate(), &model, &summary));
        // Row 1 is the older receipt, 0000001. Its issue time, cell 2, is read from the model
        // because it was taken at the current moment. Its charge, 33.33 × 1.5 = 49.995, shows as
        // 50.00.
        QCOMPARE(model.Row(1), (QStringList{"2", "0000001", model.Cell(1, 2), "A101", "2026-12-13 14:00:00",
                                            "2026-12-15 12:00:00", "340.00", "100.00", "50.00", "33.33",
                                            "1.5", "管理员", "含早餐"}));
        // Charge sum 50.00 + 240.00 = 290.00, days 1.5 + 2 = 3.50, deposits 100.00 × 2 = 200.00.
        QCOMPARE(ReceiptListCaption(summary),
                 QString("【收据记录:2  总额汇总:680.00  押金汇总:200.00  房费汇总:290.00  天数汇总:3.50】"));
    }

    // The total is price × days plus the deposit when the switch is on: 120 × 2 + 100 = 340.00,
    // 120 × 2 = 240.00 without it, and 120 × 1.5 + 100 = 280.00.
    void listedReceiptGoesBackIntoTheEditor_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("addDeposit");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("capital");
        QTest::newRow("deposit added") << "2" << true << "340.00"
                                       << "叁佰肆拾零元零角零分";
        // The switch as it is now decides, not the total that was stored.
        QTest::newRow("deposit left out") << "2" << false << "240.00"
                                          << "贰佰肆拾零元零角零分";
        QTest::newRow("half nights") << "1.5" << true << "280.00"
                                     << "贰佰捌拾零元零角零分";
    }

    void listedReceiptGoesBackIntoTheEditor()
    {
        QFETCH(QString, days);
        QFETCH(bool, addDeposit);
        QFETCH(QString, total);
        QFETCH(QString, capital);
        const QDateTime issued = QDateTime::fromString("2026-12-13 09:30:00", DateTimeFormat);
        QVERIFY(AddReceipt(*GatherReceipt(Values("0000001", "120", days), issued).Receipt, {}).Stored);
        StringGridModel model;
        SetupReceiptHistoryModel(&model);
        QVERIFY(LoadReceiptRows(ReceiptListFilter::All, QDate::currentDate(), &model, nullptr));

        // The list row is split back into editor fields: amounts with two decimals, and dates and
        // times apart. The total is recomputed with the switch given here.
        const ReceiptEditorValues values = ListedReceiptValues(model.Row(0), addDeposit);
        QCOMPARE(values.ReceiptNO, QString("0000001"));
        QCOMPARE(values.RoomNo, QString("A101"));
        QCOMPARE(values.Price, QString("120.00"));
        QCOMPARE(values.Deposit, QString("100.00"));
        QCOMPARE(values.Days, days);
        QCOMPARE(values.CheckInDate, QString("2026-12-13"));
        QCOMPARE(values.CheckInTime, QString("14:00:00"));
        QCOMPARE(values.CheckOutDate, QString("2026-12-15"));
        QCOMPARE(values.CheckOutTime, QString("12:00:00"));
        QCOMPARE(values.Payee, QString("管理员"));
        QCOMPARE(values.Remark, QString("含早餐"));
        QCOMPARE(values.Total, total);
        QCOMPARE(values.TotalBig, capital);
    }

    // Filter index 1 selects the day and 2 the month. Today's list keeps 00:00:00 through 23:59:59
    // but not the next midnight, and a month excludes 2026-11-30 23:59:59 and 2027-02-01 00:00:00.
    void periodFilters_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("listed");
        const QDate december13(2026, 12, 13);
        QTest::newRow("day keeps 23:59:59") << december13 << 1 << QStringList{"d1323", "d1300"};
        QTest::newRow("next day") << december13.addDays(1) << 1 << QStringList{"d1400"};
        QTest::newRow("month of December")
            << december13 << 2 << QStringList{"d1400", "d1323", "d1300", "d0100"};
        QTest::newRow("January") << QDate(2027, 1, 15) << 2 << QStringList{"j3123", "j0100"};
    }

    void periodFilters()
    {
        QFETCH(QDate, today);
        QFETCH(int, filter);
        QFETCH(QStringList, listed);
        const QList<QPair<QString, QString>> issued{
            {"d0100", "2026-12-01 00:00:00"}, {"d1300", "2026-12-13 00:00:00"},
            {"d1323", "2026-12-13 23:59:59"}, {"d1400", "2026-12-14 00:00:00"},
            {"n3023", "2026-11-30 23:59:59"}, {"j0100", "2027-01-01 00:00:00"},
            {"j3123", "2027-01-31 23:59:59"}, {"f0100", "2027-02-01 00:00:00"}};
        // Every receipt is gathered with its own issue moment, so only ReceiptDate differs between
        // them.
        for (const auto &[number, moment] : issued)
            QVERIFY(AddReceipt(Gathered(number, moment), {}).Stored);
        QCOMPARE(ListedNumbers(ReceiptListFilterFromIndex(filter), today), listed);
    }

private:
    // init() may have skipped the run before, which then had no cleanup().
    void cleanupAfterSkip()
    {
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    // Owned by the slot, built in init and dropped in cleanup; FMessages records what the store
    // reports.
    std::unique_ptr<TestBackend> FBackend;
    std::unique_ptr<TestAppDir> FApp;
    std::unique_ptr<RecordedMessages> FMessages;
};

QTEST_GUILESS_MAIN(TestReceiptStore)
#include "tst_receiptstore.moc"
