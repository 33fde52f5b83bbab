/*
 * Exercises the shared helpers that need no widgets: template-file searches in a folder,
 * name-record reads and writes on a table, the string grid model and its sort proxy, texts that
 * explain file problems, and the status line countdown. Each test builds its own TestAppDir,
 * either empty or with a database, so no files or rows carry over from one slot to the next.
 * RecordedMessages captures what the helpers report, and most tests assert that nothing was
 * reported. Each data-driven slot pairs a _data method that defines its rows with a body that
 * fetches them by column name, so the names in both must match.
 */
#include "core/FileProblems.h"
#include "core/MyHelper.h"
#include "core/SearchFileHelper.h"
#include "core/StatusLine.h"
#include "core/StringGridModel.h"
#include "dataaccess/ADOHelper.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>

class TestSharedHelpers : public QObject
{
    Q_OBJECT

private:
    // QVERIFY2 returns only from this helper on failure, so the calling test keeps running and a
    // failed touch shows up later as a wrong search result.
    static void Touch(const QString &path)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    }

    // A template folder with the names that trip up a careless search.
    static QString MakeTemplateFolder(const TestAppDir &app)
    {
        const QString folder = app.FilePath("Data/Template");
        // Mixes letter case in the extension, doubled extensions and a file with another
        // extension, so the expected lists in searchFiles_data can show case-sensitive matching,
        // removal of only the last extension, and sorted output.
        for (const char *name : {"b.tpl", "A.TPL", "a.tpl.tpl", "c.Tpl.tpl", "notes.txt"})
            Touch(folder + "/" + name);
        // A directory whose name ends in the extension; no expected list contains it, so it is
        // never returned as a file.
        QDir().mkpath(folder + "/folder.tpl");
        return folder;
    }

    // Keeps only the Name fields, so comparisons do not depend on the IDs the database hands out.
    static QStringList Names(const QList<NameRow> &rows)
    {
        QStringList names;
        for (const NameRow &row : rows)
            names.append(row.Name);
        return names;
    }

private Q_SLOTS:
    void searchFiles_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("expected");
        // With strip on, only the trailing extension goes: a.tpl.tpl becomes a.tpl. A.TPL is
        // missing from the result, so ".tpl" is matched with case.
        QTest::newRow("templates") << true << ".tpl" << QStringList({"a.tpl", "b", "c.tpl"});
        QTest::newRow("templates, full names")
            << false << ".tpl" << QStringList({"a.tpl.tpl", "b.tpl", "c.Tpl.tpl"});
        QTest::newRow("upper-case extension") << true << ".TPL" << QStringList({"A"});
        // An empty extension matches every file but still skips the directory; the order is by
        // code point, so upper-case A.TPL comes before a.tpl.tpl.
        QTest::newRow("every file") << false << ""
                                    << QStringList({"A.TPL", "a.tpl.tpl", "b.tpl", "c.Tpl.tpl", "notes.txt"});
        // Stripping with no extension removes each name's last suffix, for example notes.txt
        // becomes notes and a.tpl.tpl becomes a.tpl.
        QTest::newRow("every file, stripped")
            << true << "" << QStringList({"A", "a.tpl", "b", "c.tpl", "notes"});
    }

    void searchFiles()
    {
        QFETCH(bool, strip);
        QFETCH(QString, extension);
        QFETCH(QStringList, expected);
        // Each data row gets a fresh empty app folder, so files made for an earlier row never
        // reach this one.
        TestAppDir app(TestAppDir::Empty);
        QCOMPARE(SearchFiles(MakeTemplateFolder(app), strip, extension), expected);
    }

    void searchFilesInMissingFolder()
    {
        TestAppDir app(TestAppDir::Empty);
        // Both a folder that does not exist and an empty path give an empty list rather than a
        // failure.
        QCOMPARE(SearchFiles(app.FilePath("Data/NoSuchFolder"), true, ".tpl"), QStringList());
        QCOMPARE(SearchFiles(QString(), true, ".tpl"), QStringList());
    }

    void searchFilesToGrid()
    {
        TestAppDir app(TestAppDir::Empty);
        StringGridModel grid({"序号", "模板名称"});
        // The stale row shows that the search replaces the grid's rows instead of appending to
        // them.
        grid.AppendRow({"1", "old"});
        SearchFilesToGrid(MakeTemplateFolder(app), &grid, true, ".tpl");
        QCOMPARE(grid.HeaderLabels(), QStringList({"序号", "模板名称"}));
        QCOMPARE(grid.rowCount(), 3);
        // Only the three .tpl files are listed, numbered from 1 in the first column, and the old
        // row is gone.
        QCOMPARE(grid.Row(0), QStringList({"1", "a.tpl"}));
        QCOMPARE(grid.Row(2), QStringList({"3", "c.tpl"}));
        // A missing folder still clears the grid, down to zero rows.
        SearchFilesToGrid(app.FilePath("Data/NoSuchFolder"), &grid, true, ".tpl");
        QCOMPARE(grid.rowCount(), 0);
    }

    void nameRecords()
    {
        TestAppDir app(TestAppDir::WithDatabase);
        QVERIFY(app.IsValid());
        RecordedMessages messages;
        const QString table = "tb_Remark";
        // O'Brien carries a quote that QuotedStr doubles, so the insert stores it as part of the
        // name.
        for (const QString &name : {QString("早餐"), QString("O'Brien"), QString("午餐")})
            QVERIFY(InsertNameRecord(table, QuotedStr(name)));

        std::optional<QList<NameRow>> rows = LoadNameRows(table);
        QVERIFY(rows);
        // Rows come back newest first: the order is the reverse of insertion, and the ID check
        // confirms that the IDs descend.
        QCOMPARE(Names(*rows), QStringList({"午餐", "O'Brien", "早餐"}));
        QVERIFY(rows->at(0).ID.toInt() > rows->at(1).ID.toInt());
        const QString obrien = rows->at(1).ID;

        QVERIFY(UpdateNameRecord(table, obrien, QuotedStr("It's late")));
        QCOMPARE(Names(*LoadNameRows(table)), QStringList({"午餐", "It's late", "早餐"}));
        // An ID that matches no row makes both update and delete return false.
        QVERIFY(!UpdateNameRecord(table, "9999", QuotedStr("x")));
        QVERIFY(!DeleteNameRecord(table, "9999"));

        // An ID that is not digits never reaches the statement.
        QVERIFY(!UpdateNameRecord(table, obrien + " or 1=1", QuotedStr("all")));
        QVERIFY(!DeleteNameRecord(table, obrien + " or 1=1"));
        // An empty ID is refused as well.
        QVERIFY(!DeleteNameRecord(table, ""));
        // The list is unchanged, so none of the refused calls touched a row.
        QCOMPARE(Names(*LoadNameRows(table)), QStringList({"午餐", "It's late", "早餐"}));

        QVERIFY(DeleteNameRecord(table, obrien));
        QCOMPARE(Names(*LoadNameRows(table)), QStringList({"午餐", "早餐"}));
        // None of the refusals above raised a message; they only returned false.
        QVERIFY(messages->Messages.isEmpty());
    }

    void nameRowsWithoutDatabase()
    {
        // An Empty app folder has no database file, so the load gives an empty optional and the
        // insert gives false, both without a message.
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        QVERIFY(!LoadNameRows("tb_Remark"));
        QVERIFY(!InsertNameRecord("tb_Remark", QuotedStr("x")));
        QVERIFY(messages->Messages.isEmpty());
    }

    void gridModelCells()
    {
        StringGridModel grid({"序号", "名称", "金额"});
        grid.AppendRow({"1", "早餐", "12.50"});
        grid.AppendRow({"2", ""}); // a short row: the missing cell is empty
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.data(grid.index(0, 1)).toString(), QString("早餐"));
        // Cells that do not exist read as an empty string, whether a short row lacks the column or
        // the row index is past the end.
        QCOMPARE(grid.Cell(1, 1), QString());
        QCOMPARE(grid.Cell(1, 2), QString());
        QCOMPARE(grid.Cell(5, 0), QString());

        // Writing into the short row's missing cell fills it, so Row(1) then holds all three
        // cells.
        grid.SetCell(1, 2, "8");
        grid.SetCell(0, 1, "午餐加蛋");
        QCOMPARE(grid.Row(0), QStringList({"1", "午餐加蛋", "12.50"}));
        QCOMPARE(grid.Row(1), QStringList({"2", "", "8"}));

        // Columns are read-only until SetColumnEditable marks them; after that, setData through
        // the model interface succeeds.
        QVERIFY(!(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable));
        grid.SetColumnEditable(1);
        QVERIFY(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(grid.setData(grid.index(0, 1), "晚餐"));
        QCOMPARE(grid.Cell(0, 1), QString("晚餐"));

        // Removing the first row moves the second up to index 0.
        QVERIFY(grid.removeRows(0, 1));
        QCOMPARE(grid.Row(0), QStringList({"2", "", "8"}));
    }

    void gridModelAlignment_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        // Column 0 sets only a horizontal flag and column 2 adds a top flag, yet each expected
        // value carries vertical centering, and a column with no alignment set falls back to left.
        QTest::newRow("own alignment") << 0 << int(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("default") << 1 << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("right") << 2 << int(Qt::AlignRight | Qt::AlignVCenter);
    }

    void gridModelAlignment()
    {
        QFETCH(int, column);
        QFETCH(int, expected);
        StringGridModel grid({"序号", "名称", "金额"});
        grid.SetColumnAlignment(0, Qt::AlignHCenter);
        grid.SetColumnAlignment(2, Qt::AlignRight | Qt::AlignTop); // the vertical part is ignored
        grid.AppendRow({"1", "早餐", "12.50"});
        QCOMPARE(grid.data(grid.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>().toInt(),
                 expected);
    }

    // Header clicks sort numbers by value, not as texts; cells that are no number go last.
    void gridModelSortsNumericColumns()
    {
        StringGridModel grid({"房间", "金额"});
        grid.SetNumericColumn(1);
        // As numbers, -3, 9.5, 20 and 100 sort in that order with the empty cell last; as text
        // they would sort as "", -3, 100, 20, 9.5.
        grid.SetRows({{"101", "100"}, {"102", "9.5"}, {"103", ""}, {"104", "20"}, {"105", "-3"}});
        QSortFilterProxyModel *proxy = NewSortProxy(&grid, &grid);
        proxy->sort(1, Qt::AscendingOrder);
        QStringList amounts;
        for (int row = 0; row < proxy->rowCount(); ++row)
            amounts.append(proxy->index(row, 1).data().toString());
        QCOMPARE(amounts, QStringList({"-3", "9.5", "20", "100", ""}));

        // Column 0 is not numeric, but three-digit room numbers sort the same as text, so
        // descending puts 105 first.
        proxy->sort(0, Qt::DescendingOrder);
        QCOMPARE(proxy->index(0, 0).data().toString(), QString("105"));
    }

    // Translation writes headers through whatever proxy sits in front of the grid.
    void gridModelHeadersThroughProxy()
    {
        StringGridModel grid({"序号", "名称"});
        QSortFilterProxyModel *proxy = NewSortProxy(&grid, &grid);
        // A header set through the proxy lands in the source grid's labels.
        QVERIFY(proxy->setHeaderData(1, Qt::Horizontal, "Name"));
        QCOMPARE(grid.HeaderLabels(), QStringList({"序号", "Name"}));
        // A two-column grid has no column 2, so setHeaderData fails there.
        QVERIFY(!grid.setHeaderData(2, Qt::Horizontal, "x"));
        // SourceStringGridModel unwraps the proxy back to the grid.
        QCOMPARE(SourceStringGridModel(proxy), &grid);
    }

    // A failed read or write is explained by what is wrong with the path.
    void fileProblemsInTheProgramsWords()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath("list.xlsx");
        // A missing file in an existing folder gets the not-found text; writing into a missing
        // parent folder gets the folder text.
        QCOMPARE(ReadProblemText(file), QString("文件不存在"));
        QCOMPARE(WriteProblemText(folder.filePath("missing/list.xlsx")), QString("文件夹不存在"));
        // A directory at the path gives the same text for both reading and writing.
        QVERIFY(QDir(folder.path()).mkdir("taken"));
        QCOMPARE(ReadProblemText(folder.filePath("taken")), QString("这是一个文件夹，不是文件"));
        QCOMPARE(WriteProblemText(folder.filePath("taken")), QString("这是一个文件夹，不是文件"));
        // FileErrorText maps an errno value directly, with no path involved.
        QCOMPARE(FileErrorText(ENOSPC), QString("磁盘已满"));
        QCOMPARE(FileErrorText(ENOENT), QString("文件或文件夹不存在"));
    }

    void statusLineCountdown_data()
    {
        QTest::addColumn<int>("ticksBefore");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("ticksShown"); // ticks until the idle text is back
        // Tag starts at 5 and drops by one each Tick; a reset message restarts the count at 5, so
        // the message lasts five ticks whatever came before.
        QTest::newRow("reset two seconds after the last message") << 2 << true << 5;
        QTest::newRow("reset at once") << 0 << true << 5;
        // Without a reset the message uses the running count: after 2 ticks, 3 remain; after 4
        // ticks, 1 remains.
        QTest::newRow("no reset: the running countdown ends it") << 2 << false << 3;
        QTest::newRow("no reset, countdown nearly over") << 4 << false << 1;
    }

    void statusLineCountdown()
    {
        QFETCH(int, ticksBefore);
        QFETCH(bool, reset);
        QFETCH(int, ticksShown);
        QObject window;
        QString shown = "提示";
        // The lambda records each text the line writes; shown starts as the idle text.
        StatusLine line(
            "提示", [&shown](const QString &text) { shown = text; }, &window);
        for (int tick = 0; tick < ticksBefore; ++tick)
            line.Tick();
        line.ShowMessage("提示: 保存成功！", reset);
        // Starting at 1, the loop checks that the message holds for ticksShown - 1 ticks; the tick
        // after the loop must restore the idle text.
        for (int tick = 1; tick < ticksShown; ++tick) {
            line.Tick();
            QCOMPARE(shown, QString("提示: 保存成功！"));
        }
        line.Tick();
        QCOMPARE(shown, QString("提示"));
        // Once the idle text is back, Tag is at 5 again, ready for the next message.
        QCOMPARE(line.Tag(), 5);
    }

    void statusLineTimer()
    {
        QObject window;
        auto *line = new StatusLine("打印设置", {}, &window);
        // The timer is found by object name among the window's children, so the line must create
        // it under that window, running every 1000 ms from construction.
        auto *timer = window.findChild<QTimer *>("tmrAutoHideMsg");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(timer->isActive());
        QCOMPARE(line->Tag(), 5);
        line->Tick(); // no text setter: the countdown still runs
        QCOMPARE(line->Tag(), 4);
    }
};

// A main without a GUI application, since none of these tests creates a widget.
QTEST_GUILESS_MAIN(TestSharedHelpers)
#include "tst_sharedhelpers.moc"
