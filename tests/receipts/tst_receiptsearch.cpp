// Finding receipts by a piece of their number, room or guests, on the file and the server,
// through the reader the history list uses.
#include "dataaccess/ADOHelper.h"
#include "dataaccess/SqliteHandle.h"
#include "dataaccess/SqliteSchemaCheck.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptStore.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

namespace {
// The account used both as the logged-in user and as the one passed to changes and deletes.
const TCurrentUser Administrator{"admin", "管理员", "管理员"};

struct SampleGuest
{
    QString Name, Phone, IDCard, PlateNo;
};

// Rows are numbered by the caller. The address is set to a fixed text so that the "address is not
// searched" case would fail if addresses were ever indexed.
GuestRow Guest(int row, const SampleGuest &sample)
{
    GuestRow guest;
    guest.Row = row;
    guest.Guest.Name = sample.Name;
    guest.Guest.Phone = sample.Phone;
    guest.Guest.IDCard = sample.IDCard;
    guest.Guest.PlateNo = sample.PlateNo;
    guest.Guest.Address = "不搜索的地址";
    return guest;
}

// Dereferences the gathered receipt, so the sample values must always gather; the issue time is
// fixed at 2026-12-13 09:30.
TReceiptMain Receipt(const QString &number, const QString &room)
{
    ReceiptEditorValues values = SampleReceiptValues(number);
    values.RoomNo = room;
    return *GatherReceipt(values, QDateTime(QDate(2026, 12, 13), QTime(9, 30))).Receipt;
}

// Guests get rows 1, 2, … in list order. The stored number must equal the one given, which shows
// no free number was substituted.
void Add(const QString &number, const QString &room, const QList<SampleGuest> &guests)
{
    QList<GuestRow> rows;
    for (const SampleGuest &guest : guests)
        rows.append(Guest(int(rows.size()) + 1, guest));
    const StoreResult stored = AddReceipt(Receipt(number, room), rows);
    QVERIFY2(stored.Stored, qPrintable(stored.Message));
    QCOMPARE(stored.ReceiptNO, number);
}

// On a failed load this returns "<failed>", which never equals an expected list. Column 1 of the
// list holds the receipt number.
QStringList Found(const QString &text)
{
    ReceiptListModel model;
    if (!LoadReceiptSearch(text, &model))
        return {"<failed>"};
    QStringList numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers.append(model.Cell(row, 1));
    return numbers;
}

// The samples carry what the cases look for: "%" and "_" inside a plate, a second guest whose name
// is written with letters beyond ASCII, and an ID card ending in a capital X.
void AddSamples()
{
    Add("NO-0001", "A808", {{"张三丰", "13812345678", "11010119900307123X", "京A12345"}});
    Add("NO-0002", "101", {{"李四", "13900001111", "310101199001011234", "沪B9_9%"}});
    Add("NO-0003", "205", {{"欧阳娜娜", "02088886666", "440101198512120000", "粤Zab12"},
                           {"Anna Müller", "", "", ""}});
}
} // namespace

class TestReceiptSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every slot runs once per backend row, on the local file and on a server where one is set up.
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        // A run skipped in init() had no cleanup().
        cleanup();
        // A fresh folder per slot. The index checks rely on tb_ReceiptSearch starting empty.
        FApp = std::make_unique<TestAppDir>(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        FMessages = std::make_unique<RecordedMessages>();
        SetCurrentUser(Administrator);
        INIT_TEST_BACKEND(FBackend);
    }
    void cleanup()
    {
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    // One table of cases on one set of receipts: each a fresh database would cost more
    // than all the searches together.
    void findsAPieceOfEachField()
    {
        AddSamples();
        const QStringList none;
        // Expected lists run newest first, so NO-0003 comes before NO-0001.
        const struct
        {
            const char *Case;
            QString Text;
            QStringList Found;
        } cases[] = {
            {"receipt number, other case", "no-0002", {"NO-0002"}},
            {"number shared by all", "No-000", {"NO-0003", "NO-0002", "NO-0001"}},
            {"room, other case", "a808", {"NO-0001"}},
            {"one Chinese character", "张", {"NO-0001"}},
            {"two Chinese characters", "张三", {"NO-0001"}},
            {"three Chinese characters", "张三丰", {"NO-0001"}},
            {"four Chinese characters", "欧阳娜娜", {"NO-0003"}},
            {"middle of a name", "阳娜", {"NO-0003"}},
            {"phone", "13812345678", {"NO-0001"}},
            {"piece of phone, ID card and plate", "1234", {"NO-0002", "NO-0001"}},
            {"ID card, small x", "0307123x", {"NO-0001"}},
            {"plate, other case", "京a1", {"NO-0001"}},
            {"second guest, upper case", "ANNA", {"NO-0003"}},
            {"letters beyond ASCII, upper case", "MÜLLER", {"NO-0003"}},
            {"whole ID card, small x", "11010119900307123x", {"NO-0001"}},
            {"blanks around", "  李四 ", {"NO-0002"}},
            {"percent taken literally", "%", {"NO-0002"}},
            {"underscore taken literally", "_", {"NO-0002"}},
            {"both in a longer text", "b9_9%", {"NO-0002"}},
            {"underscore is no wildcard", "9_9", {"NO-0002"}},
            {"wildcard pattern finds nothing", "1_3", none},
            {"no hit", "zzz", none},
            {"characters not next to each other", "张丰", none},
            {"longer than the field", "138123456789", none},
            {"across two fields", "A808张", none},
            {"address is not searched", "地址", none},
        };
        // On a mismatch the message names the case, the text and what the search found; it runs
        // the search a second time to get that.
        for (const auto &search : cases)
            QVERIFY2(Found(search.Text) == search.Found,
                     qPrintable(QString("%1: \"%2\" found %3").arg(search.Case, search.Text, Found(search.Text).join(','))));
        // Searching must not have recorded any message.
        QCOMPARE((*FMessages)->Texts(), QStringList());
    }

    // The index follows every change and delete the store makes.
    void changesAndDeletesAreFollowed()
    {
        AddSamples();
        // The old number is given as "no-0001", in another letter case, yet it still finds the
        // stored NO-0001, which is then replaced by NO-0009.
        TReceiptMain changed = Receipt("NO-0009", "A808");
        const StoreResult stored
            = ChangeReceipt(Administrator, "no-0001", changed, {Guest(1, {"王五", "", "", ""})});
        QVERIFY2(stored.Stored, qPrintable(stored.Message));
        // Both the old guest and the old number are gone from the index, while the new guest and
        // the unchanged room lead to NO-0009.
        QCOMPARE(Found("张三"), QStringList());
        QCOMPARE(Found("NO-0001"), QStringList());
        QCOMPARE(Found("王五"), QStringList{"NO-0009"});
        QCOMPARE(Found("a80"), QStringList{"NO-0009"});

        QVERIFY(DeleteReceiptAs(Administrator, "NO-0002").Stored);
        QCOMPARE(Found("李四"), QStringList());
        QCOMPARE(Found("no-"), (QStringList{"NO-0009", "NO-0003"}));

        // After deleting everything, even "a" finds nothing; a receipt added afterwards is indexed
        // again.
        QVERIFY(DeleteAllReceiptsAs(Administrator).Stored);
        QCOMPARE(Found("a"), QStringList());
        Add("NO-0010", "101", {{"张三", "", "", ""}});
        QCOMPARE(Found("张三"), QStringList{"NO-0010"});
    }

    // A search holding nearly every receipt lists the newest ones only.
    void aCommonPieceListsTheNewest()
    {
        // Rows go straight into tb_ReceiptMain, each indexed by hand with IndexReceiptForSearch.
        // Every one has room "101", so every one matches "1".
        QVERIFY(RunInTransaction([] {
            for (int i = 1; i <= ReceiptSearchLimit + 5; ++i) {
                const QString number = QString("%1").arg(i, 5, 10, QChar('0'));
                if (!ExecSql("insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut) "
                            "values (?, '2026-12-13 09:30:00', '101', '2026-12-13 14:00:00', "
                            "'2026-12-14 12:00:00')",
                             {number})
                    || !IndexReceiptForSearch(number))
                    return false;
            }
            return true;
        }));
        const QStringList found = Found("1");
        // Exactly the limit comes back, and the first listed is the last inserted, so the cut
        // keeps the newest.
        QCOMPARE(found.size(), ReceiptSearchLimit);
        QCOMPARE(found.first(), QString("01005"));
    }

    // A file made before the search gets the index, filled, when it is next opened; a backup
    // of it, or of a file that has it, passes the backup check, and a trigger still does not.
    void aFileMadeBeforeGetsTheIndex()
    {
        QFETCH_GLOBAL(bool, server);
        if (server)
            QSKIP("the local file only");
        AddSamples();
        // Dropping the index table leaves the file as one made before the search existed.
        QVERIFY(ExecCommand("drop table tb_ReceiptSearch").has_value());
        CloseDatabaseConnection();
        {
            SqliteHandle file;
            // Opened read-only, before any program connection has rebuilt the index, the backup
            // check finds no foreign object.
            QVERIFY(file.OpenReadOnly(DatabaseFilePath(), 1, nullptr));
            QCOMPARE(ForeignSchemaObjects(file.Get()), QString());
        }
        // The next connection recreates the index and fills it from the stored receipts, so old
        // receipts are found again.
        QCOMPARE(Found("阳娜"), QStringList{"NO-0003"});
        QCOMPARE(Found("1234"), (QStringList{"NO-0002", "NO-0001"}));
        CloseDatabaseConnection();
        {
            SqliteHandle file;
            QVERIFY(file.Open(DatabaseFilePath(), SQLITE_OPEN_READWRITE, 1, nullptr));
            QCOMPARE(ForeignSchemaObjects(file.Get()), QString());
            QCOMPARE(sqlite3_exec(file.Get(),
                                  "create trigger tb_ReceiptSearch_keep after delete on tb_ReceiptMain "
                                  "begin select 1; end",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            // A trigger the schema does not know is still reported, so recreating the index did
            // not relax the check.
            QVERIFY(ForeignSchemaObjects(file.Get()).contains("tb_ReceiptSearch_keep"));
        }
    }

private:
    // The fixtures are reset in cleanup in this order: the backend first, the folder last.
    std::unique_ptr<TestBackend> FBackend;
    std::unique_ptr<TestAppDir> FApp;
    std::unique_ptr<RecordedMessages> FMessages;
};

QTEST_GUILESS_MAIN(TestReceiptSearch)
#include "tst_receiptsearch.moc"
