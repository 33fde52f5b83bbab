/*
 * Tests how templates are found and shown: TemplateNames lists the template folder,
 * BindTemplateCombo fills a combo from that list, and TfrmTemplate shows it in a numbered grid
 * with refresh, open-on-double-click and open-folder actions. Touch writes placeholder templates
 * into a scratch application folder, GridNames reads the grid back while checking its numbering,
 * and UrlCatcher receives file URLs in place of the desktop file manager.
 */
#include "core/StringGridModel.h"
#include "printing/ui/TemplateCombo.h"
#include "printing/ui/ufrmTemplate.h"
#include "report/TemplateList.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace {
// Writes a minimal report file, enough for it to be listed; a template made this way declares no
// print mode, so its third grid column stays blank.
void Touch(const TestAppDir &app, const QString &name)
{
    QFile file(app.FilePath("Data/Template/" + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<report/>");
}

QStringList GridNames(const TfrmTemplate &form)
{
    QStringList names;
    for (int row = 0; row < form.sgModel->rowCount(); ++row) {
        // A numbering error comes back as a single-entry list describing it, so the caller's
        // QCOMPARE fails with that text shown.
        if (form.sgModel->Cell(row, 0) != QString::number(row + 1))
            return {"row " + QString::number(row) + " is not numbered " + QString::number(row + 1)};
        names.append(form.sgModel->Cell(row, 1));
    }
    return names;
}
} // namespace

// Stands in for the file manager.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Opened;
public Q_SLOTS:
    // The slot's name must match the method name passed to QDesktopServices::setUrlHandler.
    void open(const QUrl &url) { Opened.append(url); }
};

class TestTemplateList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty folder") << QStringList{} << QStringList{};
        // Only names ending in lower-case .tpl count, and sorting ignores case: a comes before B.
        QTest::newRow("sorted by name, only exact .tpl") << QStringList{"二等分（固定行数）.tpl",
                                                                        "B.tpl",
                                                                        "a.tpl",
                                                                        "C.TPL",
                                                                        "d.Tpl",
                                                                        "notes.txt",
                                                                        "e.tpl.bak"}
                                                         << QStringList{"a", "B", "二等分（固定行数）"};
        // Only one .tpl ending is removed from the file name.
        QTest::newRow("the first ending goes, not the last")
            << QStringList{"a.tpl.tpl"} << QStringList{"a.tpl"};
    }

    void names()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        TestAppDir app(TestAppDir::Empty);
        for (const QString &file : files)
            Touch(app, file);
        // A folder whose name ends in .tpl must not be listed.
        QDir(app.FilePath("Data/Template")).mkdir("folder.tpl");
        QCOMPARE(TemplateNames(), names);
        for (const QString &name : names)
            QVERIFY2(QFile::exists(TemplateFilePath(name)), qPrintable(name));

        QComboBox combo;
        // The items and selection already in the combo are replaced: the return is the new item
        // count, and the first name is selected, or none when there are no names.
        combo.addItems({"三等分（固定行数）", "三等分（自适应行数）"});
        combo.setCurrentIndex(1);
        QCOMPARE(BindTemplateCombo(&combo), int(names.size()));
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items.append(combo.itemText(i));
        QCOMPARE(items, names);
        QCOMPARE(combo.currentIndex(), names.isEmpty() ? -1 : 0);
    }

    void missingFolderListsNothing()
    {
        TestAppDir app(TestAppDir::Empty);
        // With the template folder gone, the listing is simply empty and the form opens with no
        // rows.
        QVERIFY(QDir(app.FilePath("Data/Template")).removeRecursively());
        QVERIFY(TemplateNames().isEmpty());
        TfrmTemplate form;
        QCOMPARE(form.sgModel->rowCount(), 0);
        UrlCatcher catcher;
        // Sends file URLs to the catcher; the handler is removed again before the catcher goes out
        // of scope.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        form.btnOpenFolder->click();
        QDesktopServices::unsetUrlHandler("file");
        // With no folder to show, the open-folder button opens nothing.
        QVERIFY(catcher.Opened.isEmpty());
    }

    // The shipped three-part template says it puts every part on one sheet, and the list
    // shows it; the others say nothing.
    void listShowsTemplatesWithAllPartsOnOneSheet()
    {
        TestAppDir app(TestAppDir::Empty);
        for (const QString name : {"A4纸张三联无明细", "A4纸张（固定行数）"})
            QVERIFY(QFile::copy(SourcePath("Data/Template/" + name + ".tpl"),
                                app.FilePath("Data/Template/" + name + ".tpl")));
        Touch(app, "坏的.tpl");
        TfrmTemplate form;
        QCOMPARE(GridNames(form), QStringList({"A4纸张三联无明细", "A4纸张（固定行数）", "坏的"}));
        // The third column reads 一纸多联 only for the template that declares it; the bare placeholder
        // and the other template leave it empty.
        QCOMPARE(form.sgModel->Cell(0, 2), QString("一纸多联"));
        QCOMPARE(form.sgModel->Cell(1, 2), QString());
        QCOMPARE(form.sgModel->Cell(2, 2), QString());
    }

    void windowListsRefreshesAndAsksToOpen()
    {
        TestAppDir app(TestAppDir::Empty);
        Touch(app, "二等分（自适应行数）.tpl");
        Touch(app, "A4纸张（固定行数）.tpl");
        TfrmTemplate form;
        QCOMPARE(form.windowTitle(), QString("设计打印模板"));
        QCOMPARE(form.sgModel->HeaderLabels(), QStringList({"序号", "模板名称", "打印方式"}));
        QCOMPARE(GridNames(form), QStringList({"A4纸张（固定行数）", "二等分（自适应行数）"}));

        // A template saved from the designer appears only after the refresh.
        Touch(app, "三等分无明细.tpl");
        // old.TPL has an upper-case ending and stays out of the list even after the refresh.
        Touch(app, "old.TPL");
        // Before the refresh, the grid still holds only the two earlier rows.
        QCOMPARE(form.sgModel->rowCount(), 2);
        QTest::mouseClick(form.btnRefresh, Qt::LeftButton);
        QCOMPARE(GridNames(form),
                 QStringList({"A4纸张（固定行数）", "三等分无明细", "二等分（自适应行数）"}));
        // The refresh must keep the three header labels as they were.
        QCOMPARE(form.sgModel->HeaderLabels(), QStringList({"序号", "模板名称", "打印方式"}));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.sg->columnWidth(0), 60);
        // The name column takes what the fixed 60 and 90 pixel columns leave, less 30 pixels.
        QCOMPARE(form.sg->columnWidth(1), form.sg->width() - 60 - 90 - 30);
        QCOMPARE(form.sg->columnWidth(2), 90);
        const QModelIndex number = form.sgModel->index(0, 0);
        QVERIFY(form.sgModel->data(number, Qt::TextAlignmentRole).value<Qt::Alignment>()
                == (Qt::AlignHCenter | Qt::AlignVCenter));

        QSignalSpy open(&form, &TfrmTemplate::TemplateOpenRequested);
        const QRect cell = form.sg->visualRect(form.sgModel->index(1, 0));
        // A single click must not ask to open; only the double click does, once, passing the full
        // path of the second row's template.
        QTest::mouseClick(form.sg->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(form.sg->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), app.FilePath("Data/Template/三等分无明细.tpl"));
        QVERIFY(QFile::exists(open.at(0).at(0).toString()));

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QTest::mouseClick(form.btnOpenFolder, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.Opened, QList<QUrl>{QUrl::fromLocalFile(TemplateFolder())});

        // The key click reaches the grid only once the form is the active window; Escape then
        // hides the form.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(form.sg, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestTemplateList)
#include "tst_templatelist.moc"
