/*
 * Checks the typed receipt list against the text-grid list it must match. LoadReceiptRows fills a
 * StringGridModel with every cell as text, while LoadReceiptList fills a ReceiptListModel. The
 * tests require both to agree on rows, captions and header sorting. They also check that
 * InsertListedReceipt and RemoveReceipt after a desk step leave exactly what a reload shows, that
 * WidestTexts holds each column's longest text, and that a failed read is reported once. Every
 * test runs once per backend row from AddBackendRows, with init() storing the Fixture receipts
 * into a fresh database.
 */
#include "core/StringGridModel.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptStore.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {
const TCurrentUser Administrator{"admin", "管理员", "管理员"};
// A fixed "today" keeps the Today and ThisMonth filters deterministic. Fixture times sit on both
// sides of the edges, for example 2026-12-13 23:59:59 against 2026-11-30 23:59:59.
const QDate Today(2026, 12, 13);

// One row of tb_ReceiptMain as the tests write it; Issued fills both the receipt date and the
// check-in.
struct StoredReceipt
{
    QString Number;
    QString Issued;
    QString Room;
    double Total;
    double Deposit;
    double Charge;
    double Price;
    double Days;
    QString Payee;
    QString Remark;
};

// Receipts as a desk keeps them over the years, and the awkward figures the database may
// hold: four decimals that round half away from zero, negatives, nights in fractions and
// in the millions, numbers differing only in letter case order, texts beyond the BMP.
const QList<StoredReceipt> Fixture = {
    {"0000001", "2026-12-13 09:30:00", "A101", 340, 100, 240, 120, 2, "管理员", "含早餐"},
    {"0000002", "2026-12-13 23:59:59", "B12", 50.005, 0.125, 49.88, 33.2525, 1.5, "tom", ""},
    {"a0003", "2026-12-01 00:00:00", "c7", -12.5, -0.005, -12.495, 0.0049, 0.25, "汤姆", "退款 😀"},
    {"B0004", "2026-11-30 23:59:59", "A101", 1e10, 9999999.9999, 0, 0.3333, 1e6, "Zoe", "长住"},
    {"b0005", "2025-01-01 12:00:00", "", 0, 0, 0, 0, 0, "", "x"},
    {"0000010", "2026-12-12 08:00:00", "A102", 0.1, 0.2, 0.30000000000000004, 100, 0.1, "管理员", "ä"},
};

// Binds twelve values positionally in column order. CheckOut is the same fixed time for every
// receipt. Returns ExecSql's success so callers can QVERIFY it.
bool Store(const StoredReceipt &receipt)
{
    return ExecSql(
        "insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, Total, Deposit, Charge, Price, "
        "Days, CheckIn, CheckOut, Payee, Remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {receipt.Number, receipt.Issued, receipt.Room, receipt.Total, receipt.Deposit, receipt.Charge,
         receipt.Price, receipt.Days, receipt.Issued, "2026-12-15 12:00:00", receipt.Payee, receipt.Remark});
}

// The list as the query-by-query path reads it, every cell as text.
QList<QStringList> QueriedRows(ReceiptListFilter filter, QString *caption)
{
    StringGridModel model;
    SetupReceiptHistoryModel(&model);
    ReceiptListSummary summary;
    // A failed read returns a single "<failed>" row, so the comparison shows the failure instead
    // of matching an empty list; the caption is set only on success.
    if (!LoadReceiptRows(filter, Today, &model, &summary))
        return {{"<failed>"}};
    *caption = ReceiptListCaption(summary);
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.Row(row));
    return rows;
}

// Reads every cell through data() as text, so models and sort proxies compare alike.
QList<QStringList> ListedRows(const QAbstractItemModel &model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        rows.append(cells);
    }
    return rows;
}
} // namespace

class TestReceiptListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows added here make QtTest run every test function once per backend.
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        cleanupAfterSkip();
        // Objects are built here in order and dropped in reverse order by cleanup() and
        // cleanupAfterSkip().
        FApp = std::make_unique<TestAppDir>(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        FMessages = std::make_unique<RecordedMessages>();
        SetCurrentUser(Administrator);
        INIT_TEST_BACKEND(FBackend);
        // Every test starts from the same six stored receipts.
        for (const StoredReceipt &receipt : Fixture)
            QVERIFY(Store(receipt));
    }
    void cleanup()
    {
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    void periods_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("all") << int(ReceiptListFilter::All);
        QTest::newRow("today") << int(ReceiptListFilter::Today);
        QTest::newRow("this month") << int(ReceiptListFilter::ThisMonth);
    }

    // The handle path shows every text and sum the query path shows, in the same order.
    void readsWhatTheQueryReads_data() { periods_data(); }
    void readsWhatTheQueryReads()
    {
        QFETCH(int, filter);
        QString caption;
        const QList<QStringList> queried = QueriedRows(ReceiptListFilter(filter), &caption);
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter(filter), Today, &model));
        // Compares through the generic model interface first, then through Row(), so both read
        // paths of the typed model match the text grid.
        QCOMPARE(ListedRows(model), queried);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.Row(row), queried[row]);
        QCOMPARE(ReceiptListCaption(model.Summary()), caption);
        // A successful read records no message.
        QVERIFY((*FMessages)->Messages.isEmpty());
    }

    // A header click orders the rows as the text-and-number sort always did.
    void sortsAsTheTextsSorted_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        // One row per column and direction: 2 × ReceiptListColumnCount rows.
        for (int column = 0; column < ReceiptListColumnCount; ++column)
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                QTest::addRow("%s %s", qPrintable(ReceiptHistoryHeaders()[column]),
                              order == Qt::AscendingOrder ? "up" : "down")
                    << column << int(order);
    }
    void sortsAsTheTextsSorted()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        StringGridModel texts;
        SetupReceiptHistoryModel(&texts);
        QVERIFY(LoadReceiptRows(ReceiptListFilter::All, Today, &texts, nullptr));
        QSortFilterProxyModel *textSort = NewSortProxy(&texts, &texts);
        textSort->sort(column, Qt::SortOrder(order));

        ReceiptListModel typed;
        QVERIFY(LoadReceiptList(ReceiptListFilter::All, Today, &typed));
        ReceiptListSortProxy typedSort;
        typedSort.setSourceModel(&typed);
        typedSort.sort(column, Qt::SortOrder(order));
        // The typed proxy must put rows in exactly the order the text-grid proxy gives for the
        // same column and direction.
        QCOMPARE(ListedRows(typedSort), ListedRows(*textSort));
    }

    // After a receipt is added, changed or deleted at the desk, the list and its sums are
    // what reading the whole list again gives, and the receipt is found by its number.
    void stepsLeaveWhatAReloadShows_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("issued");
        // Eight steps for each of the three filters, 24 rows in all.
        for (const auto &[name, filter] :
             {std::pair{"all", ReceiptListFilter::All}, std::pair{"today", ReceiptListFilter::Today},
              std::pair{"this month", ReceiptListFilter::ThisMonth}}) {
            QTest::addRow("%s: add newest", name) << int(filter) << "add"
                                                  << "0000011"
                                                  << "2026-12-13 10:00:00";
            // A0004 sits between the fixture's a0003 and B0004, which differ in letter case.
            QTest::addRow("%s: add between, other case", name) << int(filter) << "add"
                                                               << "A0004"
                                                               << "2026-12-13 10:00:00";
            // Issued in November: listed under All but not under Today or ThisMonth.
            QTest::addRow("%s: add outside the day", name) << int(filter) << "add"
                                                           << "0000012"
                                                           << "2026-11-02 10:00:00";
            QTest::addRow("%s: change number and day", name) << int(filter) << "change"
                                                             << "C0001"
                                                             << "2026-12-13 11:00:00";
            // The new date leaves Today and ThisMonth, so the row must disappear from those lists.
            QTest::addRow("%s: change out of the period", name) << int(filter) << "change"
                                                                << "C0002"
                                                                << "2024-06-01 11:00:00";
            QTest::addRow("%s: stored again under a listed number", name) << int(filter) << "restore"
                                                                          << "0000010"
                                                                          << "2026-12-13 12:00:00";
            QTest::addRow("%s: delete", name) << int(filter) << "delete"
                                              << "0000002"
                                              << "";
            // The model holds a0003; removal by A0003 must reach the same row the reload drops.
            QTest::addRow("%s: delete, typed in other case", name) << int(filter) << "delete"
                                                                   << "A0003"
                                                                   << "";
        }
    }
    void stepsLeaveWhatAReloadShows()
    {
        QFETCH(int, filter);
        QFETCH(QString, step);
        QFETCH(QString, number);
        QFETCH(QString, issued);
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter(filter), Today, &model));
        ReceiptListSortProxy sorted;
        sorted.setSourceModel(&model);
        // The proxy is attached and sorted before the step, so the check below sees whether it
        // followed the inserts and removals.
        sorted.sort(ReceiptListColumnTotal, Qt::DescendingOrder);

        // A total of 77.775 ends on half a fen, exercising the rounding of the shown sum.
        const StoredReceipt receipt{number, issued, "D1", 77.775, 10, 67.775, 67.775, 1, "tom", "新"};
        if (step == "add") {
            QVERIFY(Store(receipt));
            // Returns true even when the receipt is outside the filter, as the "outside the day"
            // rows need.
            QVERIFY(InsertListedReceipt(ReceiptListFilter(filter), Today, number, &model));
        } else if (step == "change") {
            // A change that renames is stored as delete plus insert, and the model mirrors it the
            // same way.
            QVERIFY(ExecSql("delete from tb_ReceiptMain where ReceiptNO = '0000001'"));
            QVERIFY(Store(receipt));
            model.RemoveReceipt("0000001");
            QVERIFY(InsertListedReceipt(ReceiptListFilter(filter), Today, number, &model));
        } else if (step == "restore") {
            // The same number read in once more, as after a change that kept the number.
            QVERIFY(ExecSql("delete from tb_ReceiptMain where ReceiptNO = ?", {number}));
            QVERIFY(Store(receipt));
            // The number is already listed, so the insert must replace that row, not add a second
            // one, for the lists to equal the reload.
            QVERIFY(InsertListedReceipt(ReceiptListFilter(filter), Today, number.toLower(), &model));
        } else {
            QVERIFY(ExecSql("delete from tb_ReceiptMain where ReceiptNO = ?", {number}));
            model.RemoveReceipt(number);
        }

        ReceiptListModel reloaded;
        QVERIFY(LoadReceiptList(ReceiptListFilter(filter), Today, &reloaded));
        QCOMPARE(ListedRows(model), ListedRows(reloaded));
        QCOMPARE(ReceiptListCaption(model.Summary()), ReceiptListCaption(reloaded.Summary()));
        // The row found for the number, or its absence, must match the reload.
        QCOMPARE(model.RowOfReceipt(number), reloaded.RowOfReceipt(number));
        // The sorted view still lists every row in order.
        QCOMPARE(sorted.rowCount(), reloaded.rowCount());
        // Descending by total means no row is less than the one above it in the proxy.
        for (int row = 1; row < sorted.rowCount(); ++row)
            QVERIFY(!model.LessThan(sorted.mapToSource(sorted.index(row - 1, 0)).row(),
                                    sorted.mapToSource(sorted.index(row, 0)).row(), ReceiptListColumnTotal));
    }

    // Sizing the columns measures the few texts gathered while reading; the widest of
    // each column must be among them.
    void widestTextsAreAmongTheCandidates()
    {
        // Forty more receipts N0000 to N0039 with totals 0 to 39 and remarks of 0 to 6 repeats of
        // a distinct character. The longest text of each column then lies among many rows.
        for (int i = 0; i < 40; ++i)
            QVERIFY(Store({QString("N%1").arg(i, 4, 10, QLatin1Char('0')), "2026-10-01 08:00:00", "R1",
                           double(i), 1, 1, 1, 1, "p", QString(i % 7, QChar(0x4E00 + i))}));
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter::All, Today, &model));
        for (int column = 0; column < ReceiptListColumnCount; ++column) {
            qsizetype longest = 0;
            for (int row = 0; row < model.rowCount(); ++row)
                longest = std::max(longest, model.Cell(row, column).size());
            qsizetype candidate = 0;
            for (const QString &text : model.WidestTexts(column))
                candidate = std::max(candidate, text.size());
            // Lengths are compared in QString units, not pixels.
            QCOMPARE(candidate, longest);
        }
    }

    // A list that cannot be read is said so, in the words of every other read.
    void unreadableListIsReported()
    {
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter::All, Today, &model));
        QSqlQuery rename(DatabaseConnection());
        // Renaming the table under the loaded model forces the next read to fail.
        QVERIFY(rename.exec("alter table tb_ReceiptMain rename to tb_Gone"));
        QVERIFY(!LoadReceiptList(ReceiptListFilter::All, Today, &model));
        // The failed reload leaves the earlier six rows in place.
        QCOMPARE(model.rowCount(), int(Fixture.size()));
        QCOMPARE((*FMessages)->Messages.size(), 1);
        // Exactly one message is recorded, and its details name the missing table.
        QVERIFY((*FMessages)->Messages[0].Details.contains("tb_ReceiptMain", Qt::CaseInsensitive));
    }

private:
    // init() may have skipped the run before, which then had no cleanup().
    void cleanupAfterSkip()
    {
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    // Held by pointer so init() can build and cleanup() destroy them for each test.
    std::unique_ptr<TestBackend> FBackend;
    std::unique_ptr<TestAppDir> FApp;
    std::unique_ptr<RecordedMessages> FMessages;
};

// The GUI-less main suffices, since no widget is shown.
QTEST_GUILESS_MAIN(TestReceiptListModel)
#include "tst_receiptlistmodel.moc"
