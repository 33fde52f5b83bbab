#include "core/StringGridModel.h"
#include "statistics/XlsxExport.h"
#include "support/TestSupport.h"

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
        sorted->sort(0, Qt::DescendingOrder);

        QTemporaryDir folder;
        const QString path = folder.filePath("收据(统计时间2026年12月13日).xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older export");
        old.close();
        QString error;
        QVERIFY2(ExportModelToXlsx(sorted, path, "收据", &error), qPrintable(error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);

        const QByteArray sheet = ReadZipMember(path, "xl/worksheets/sheet1.xml");
        QVERIFY(!sheet.isEmpty());
        for (const char *text : {"序号", "收据编号", "0000002", "O&apos;Brien &amp; &lt;Co&gt;", "340.00"})
            QVERIFY2(sheet.contains(text) || sheet.contains(QByteArray(text).replace("&apos;", "'")), text);
        // Rows in the order the view shows them.
        QVERIFY(sheet.indexOf("O") < sheet.indexOf("0000002"));
        QVERIFY(ReadZipMember(path, "xl/workbook.xml").contains("收据"));
    }

    void reportsAFileThatCannotBeWritten()
    {
        StringGridModel model({"序号"});
        QString error;
        QVERIFY(!ExportModelToXlsx(&model, "/nonexistent-folder/list.xlsx", "收据", &error));
        QVERIFY(error.startsWith("无法写入文件"));

        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("taken.xlsx")); // a folder where the file should go
        QVERIFY(!ExportModelToXlsx(&model, folder.filePath("taken.xlsx"), "收据", &error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
