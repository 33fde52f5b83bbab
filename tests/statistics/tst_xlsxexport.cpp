/*
 * Tests ExportModelToXlsx by exporting small StringGridModel lists and reading the written
 * workbook back through ReadZipMember and ReadSheet. One test checks that a sorted proxy is
 * written in view order with escaped text, that an older file is replaced, and that the sheet name
 * reaches the workbook. A data-driven test checks how each column kind turns one cell's text into
 * a number, a date or plain text. The last checks that unwritable targets fail with a message and
 * leave no file behind. Each test writes into its own QTemporaryDir, which is removed when the
 * test ends.
 */
#include "core/StringGridModel.h"
#include "statistics/XlsxExport.h"
#include "support/SheetReader.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

class TestXlsxExport : public QObject
{
    Q_OBJECT

    // Where the records of unfinished exports go.
    TestAppDir FApp{TestAppDir::Empty};

private Q_SLOTS:
    void writesTheListAsShown()
    {
        StringGridModel model({"序号", "收据编号", "总额"});
        model.SetNumericColumn(0);
        model.SetRows({{"1", "0000002", "340.00"}, {"2", "O'Brien & <Co>", "50.00"}});
        QSortFilterProxyModel *sorted = NewSortProxy(&model, &model);
        // Sorting column 0 descending through the proxy puts the row numbered 2 above row 1, the
        // reverse of the model's order.
        sorted->sort(0, Qt::DescendingOrder);

        QTemporaryDir folder;
        // A non-ASCII name with parentheses and an existing file under it, so the export must
        // replace that file rather than fail or write beside it.
        const QString path = folder.filePath("收据(统计时间2026年12月13日).xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older export");
        old.close();
        QString error;
        QVERIFY2(ExportModelToXlsx(sorted, path, "收据", &error), qPrintable(error));
        // Exactly one file remains, so the export left no temporary file next to the result.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);

        const QByteArray sheet = ReadZipMember(path, "xl/worksheets/sheet1.xml");
        QVERIFY(!sheet.isEmpty());
        // Each text must appear escaped; the apostrophe may also appear as a bare quote, since
        // both forms are valid in element text.
        for (const char *text : {"序号", "收据编号", "0000002", "O&apos;Brien &amp; &lt;Co&gt;", "340.00"})
            QVERIFY2(sheet.contains(text) || sheet.contains(QByteArray(text).replace("&apos;", "'")), text);
        // Rows in the order the view shows them.
        QVERIFY(sheet.indexOf("O") < sheet.indexOf("0000002"));
        QVERIFY(ReadZipMember(path, "xl/workbook.xml").contains("收据"));
    }

    // Each cell is what its column's kind says, as far as its text reads as one; anything
    // else stays the text shown, never a formula.
    void cellsTakeTheirColumnsKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        // Spreadsheet dates are day counts from 1899-12-30, so this is the serial number of
        // 2026-12-13; 9:30 then adds 570/1440 ≈ 0.3958 of a day.
        const double day = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13));
        const auto amount = int(ColumnKind::Amount);
        const auto moment = int(ColumnKind::DateTime);
        const auto text = int(ColumnKind::Text);
        QTest::newRow("amount") << amount << "340.00" << int(SheetCell::NumberCell) << 340.0 << "0.00";
        QTest::newRow("negative amount")
            << amount << "-7.25" << int(SheetCell::NumberCell) << -7.25 << "0.00";
        QTest::newRow("largest amount")
            << amount << "99999999999.99" << int(SheetCell::NumberCell) << 99999999999.99 << "0.00";
        QTest::newRow("nights") << amount << "1.5" << int(SheetCell::NumberCell) << 1.5 << "0.00";
        QTest::newRow("not an amount") << amount << "abc" << int(SheetCell::TextCell) << 0.0 << "";
        QTest::newRow("running number")
            << int(ColumnKind::Whole) << "12" << int(SheetCell::NumberCell) << 12.0 << "0";
        QTest::newRow("moment") << moment << "2026-12-13 09:30:00" << int(SheetCell::DateCell)
                                << day + (9 * 60 + 30) / 1440.0 << "yyyy-mm-dd hh:mm:ss";
        QTest::newRow("minutes") << moment << "2026-12-13 09:30" << int(SheetCell::DateCell)
                                 << day + (9 * 60 + 30) / 1440.0 << "yyyy-mm-dd hh:mm";
        QTest::newRow("day") << moment << "2026-12-13" << int(SheetCell::DateCell) << day << "yyyy-mm-dd";
        // February 30 does not exist, so the text cannot become a date and stays as written.
        QTest::newRow("no such day") << moment << "2026-02-30 09:00:00" << int(SheetCell::TextCell) << 0.0
                                     << "";
        QTest::newRow("formula stays text") << text << "=SUM(1,2)" << int(SheetCell::TextCell) << 0.0 << "";
        QTest::newRow("leading zeros stay") << text << "0001" << int(SheetCell::TextCell) << 0.0 << "";
        QTest::newRow("number in a text column") << text << "340.00" << int(SheetCell::TextCell) << 0.0 << "";
    }

    void cellsTakeTheirColumnsKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(QString, format);
        StringGridModel model({"列"});
        model.SetColumnKind(0, ColumnKind(kind));
        model.SetRows({{text}});
        QTemporaryDir folder;
        const QString path = folder.filePath("kinds.xlsx");
        QString error;
        QVERIFY2(ExportModelToXlsx(&model, path, "收据", &error), qPrintable(error));
        const Sheet sheet = ReadSheet(path);
        // A header row plus the one data row.
        QCOMPARE(sheet.size(), 2);
        QCOMPARE(sheet[0].value(0).Text, QString("列"));
        const SheetCell cell = sheet[1].value(0);
        QCOMPARE(int(cell.Kind), type);
        if (type == SheetCell::TextCell) {
            QCOMPARE(cell.Text, text);
        } else {
            // Numbers are compared within 1e-6 to allow for decimal rounding in the written value.
            QVERIFY2(qAbs(cell.Value - value) < 1e-6, qPrintable(cell.Text));
            QCOMPARE(cell.Format, format);
        }
    }

    void reportsAFileThatCannotBeWritten()
    {
        StringGridModel model({"序号"});
        QString error;
        // A folder that does not exist makes the write fail, and the error starts with the fixed
        // message.
        QVERIFY(!ExportModelToXlsx(&model, "/nonexistent-folder/list.xlsx", "收据", &error));
        QVERIFY(error.startsWith("无法写入文件"));

        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("taken.xlsx")); // a folder where the file should go
        QVERIFY(!ExportModelToXlsx(&model, folder.filePath("taken.xlsx"), "收据", &error));
        // Hidden files are counted too, so a leftover temporary file from the failed write would
        // be caught.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
