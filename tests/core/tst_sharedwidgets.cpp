/*
 * Exercises the helpers that act on widgets: filling combo boxes from tables or template folders,
 * loading a name list into a table view with a record count, sizing columns to text and captions,
 * choosing export paths, the Escape shortcut, and the message presenter's boxes. Database tests
 * combine a TestAppDir with RecordedMessages and check both the widget state and which messages
 * were raised. The message-box tests start a zero-delay timer before the modal call. That timer
 * fires inside the box's own event loop, inspects the box and clicks a button, which lets the call
 * return.
 */
#include "core/MyHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/SGridHelper.h"
#include "core/ui/WidgetMessagePresenter.h"
#include "core/ui/WindowConventions.h"
#include "dataaccess/ADOHelper.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The exact report expected when BindComboBox1 runs with no database: function name, error class
// and driver text, as assembled by ErrorReportText.
const QString ClosedDatasetReport
    = ErrorReportText("BindComboBox1", "EDatabaseError", "Cannot perform this operation on a closed dataset");

// Collects every item text in order, for comparing whole lists.
QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items.append(combo.itemText(index));
    return items;
}

// The numbers are zero-padded to two digits; a failed QVERIFY returns only from this helper, so a
// failed insert shows up later as a wrong count.
void InsertRemarks(int count)
{
    for (int number = 1; number <= count; ++number)
        QVERIFY(InsertNameRecord("tb_Remark", QuotedStr(QString("备注%1").arg(number, 2, 10, QChar('0')))));
}

} // namespace

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bindComboBoxWithoutRows()
    {
        TestAppDir app(TestAppDir::WithDatabase);
        QVERIFY(app.IsValid());
        RecordedMessages messages;
        QComboBox combo;
        combo.addItems({"甲", "乙"});
        // A query with no rows still clears the box: zero is returned, no items remain, nothing is
        // selected and no message is raised.
        QCOMPARE(BindComboBox1(&combo, SqlLines({" select * ", " from tb_Remark"}), "Name"), 0);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentIndex(), -1);
        QVERIFY(messages->Messages.isEmpty());
    }

    // The statistics windows keep their lists when the database cannot be reached.
    void bindComboBoxWithoutDatabase()
    {
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        QComboBox combo;
        combo.addItems({"甲", "乙"});
        combo.setCurrentIndex(1);
        // With no database, zero is returned and the old items and selection are kept, but exactly
        // one Report message is raised.
        QCOMPARE(BindNameCombo("tb_Remark", &combo), 0);
        QCOMPARE(Items(combo), QStringList({"甲", "乙"}));
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages[0].Kind, MessageKind::Report);
        QCOMPARE(messages->Messages[0].Text, ClosedDatasetReport);
    }

    void recentNamesKeepTheNewestThirty()
    {
        TestAppDir app(TestAppDir::WithDatabase);
        QVERIFY(app.IsValid());
        RecordedMessages messages;
        // Forty rows, more than the thirty the box takes.
        InsertRemarks(40);
        QComboBox combo;
        combo.addItem("旧");
        // Newest first: the names for IDs 40 down to 11 replace the old item, and the first one is
        // selected.
        QCOMPARE(BindNameCombo("tb_Remark", &combo), 30);
        QCOMPARE(combo.count(), 30);
        QCOMPARE(combo.itemText(0), QString("备注40"));
        QCOMPARE(combo.itemText(29), QString("备注11"));
        QCOMPARE(combo.currentIndex(), 0);

        // Binding to another table and column replaces all thirty items; the test database has one
        // user, so one name comes back.
        QCOMPARE(BindRecentNames("tb_User", "RealName", &combo), 1);
        QCOMPARE(Items(combo), QStringList({"管理员"}));
        QVERIFY(messages->Messages.isEmpty());
    }

    void setComboBoxItemIndex_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // a102 and A102 differ only in case, so the rows can show that matching is case-sensitive.
        const QStringList rooms{"A101", "a102", "A102", "B"};
        QTest::newRow("found") << rooms << "A102" << 2;
        QTest::newRow("letter case counts") << rooms << "a102" << 1;
        // A text that is not found, or is empty, selects the first item; an empty box stays at -1.
        QTest::newRow("not found: first") << rooms << "B201" << 0;
        QTest::newRow("empty text") << rooms << "" << 0;
        QTest::newRow("empty combo box") << QStringList() << "A101" << -1;
    }

    void setComboBoxItemIndex()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QComboBox combo;
        combo.addItems(items);
        // Selecting the last item first means a result of 0 shows that the helper moved the
        // selection rather than leaving it.
        combo.setCurrentIndex(combo.count() - 1);
        SetComboBoxItemIndex(&combo, text);
        QCOMPARE(combo.currentIndex(), expected);
    }

    void searchFilesToCombo()
    {
        TestAppDir app(TestAppDir::Empty);
        // A4.TPL has an upper-case extension and is left out; the non-ASCII names go through
        // QString::fromUtf8 so that the files on disk match the expected items.
        for (const char *name : {"三联.tpl", "二联.tpl", "A4.TPL"}) {
            QFile file(app.FilePath("Data/Template/") + QString::fromUtf8(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QComboBox combo;
        combo.setEditable(true);
        // After the search, neither the old item nor the typed edit text remains, and nothing is
        // selected.
        combo.addItem("旧模板");
        combo.setEditText("手写");
        SearchFilesToCombo(app.FilePath("Data/Template"), &combo, true, ".tpl");
        // The expected order matches the code-point order of the names.
        QCOMPARE(Items(combo), QStringList({"三联", "二联"}));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentText(), QString());

        // A missing folder empties the box.
        SearchFilesToCombo(app.FilePath("Data/NoSuchFolder"), &combo, true, ".tpl");
        QCOMPARE(combo.count(), 0);
    }

    void loadNameList()
    {
        TestAppDir app(TestAppDir::WithDatabase);
        QVERIFY(app.IsValid());
        RecordedMessages messages;
        InsertRemarks(3);
        // The grid belongs to the view and is shown through a sort proxy, so LoadNameList has to
        // reach the grid behind the proxy.
        auto *grid = new StringGridModel({"序号", "ID", "名称"});
        QTableView view;
        grid->setParent(&view);
        view.setModel(NewSortProxy(grid, &view));
        QGroupBox box("列表");

        // The return value is the row count; rows are newest first, numbered from 1 in the first
        // column, with the ID in the second.
        QCOMPARE(LoadNameList("tb_Remark", &view, &box), 3);
        QCOMPARE(grid->HeaderLabels(), QStringList({"序号", "ID", "名称"}));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->Row(0), QStringList({"1", "3", "备注03"}));
        QCOMPARE(grid->Row(2), QStringList({"3", "1", "备注01"}));
        // The group box title carries the count.
        QCOMPARE(box.title(), QString("记录总数: 3"));

        // Without a database the operator is told, and the list stays as it was.
        QVERIFY(QFile::remove(app.DatabasePath()));
        // A failure gives -1, not the 0 of an empty table; the grid and title keep the earlier
        // rows, and exactly one Error message is raised.
        QCOMPARE(LoadNameList("tb_Remark", &view, &box), -1);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(box.title(), QString("记录总数: 3"));
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages[0].Kind, MessageKind::Error);
    }

    void loadNameListIntoBareView()
    {
        TestAppDir app(TestAppDir::WithDatabase);
        QVERIFY(app.IsValid());
        InsertRemarks(2);
        QTableView view;
        // A view with no model and no group box: LoadNameList installs a three-column grid that
        // SourceStringGridModel can then reach from the view's model.
        QCOMPARE(LoadNameList("tb_Remark", &view, nullptr), 2);
        StringGridModel *grid = SourceStringGridModel(view.model());
        QVERIFY(grid);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->Row(1), QStringList({"2", "1", "备注01"}));
    }

    // Large lists are sized from their longest texts only; the result must still be the
    // width of the widest text, also when a short Chinese text is wider than a long
    // Latin one.
    void autoSizeGridColumns_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("small list") << 20;
        QTest::newRow("large list") << 5000;
    }

    void autoSizeGridColumns()
    {
        QFETCH(int, rows);
        StringGridModel grid({"序号", "名称", ""});
        QList<QStringList> cells;
        for (int row = 0; row < rows; ++row)
            cells.append({QString::number(row + 1), row % 7 == 0 ? "iiiiiiiiiiii" : "ii"});
        // One middle row gets seven wide CJK characters, fewer than the long Latin name but wider;
        // in the 5000-row case it sits at row 2500, far from the start.
        cells[rows / 2][1] = "宽宽宽宽宽宽宽";
        grid.SetRows(cells);
        QTableView view;
        view.setModel(NewSortProxy(&grid, &view));
        // A bold caption is wider than the same text in the cells' font.
        QFont bold = view.horizontalHeader()->font();
        bold.setBold(true);
        // A 30-pixel bold header makes column 0's caption wider than its numbers.
        bold.setPixelSize(30);
        view.horizontalHeader()->setFont(bold);
        AutoSizeGridColumns(&view);

        const QFontMetrics metrics(view.font());
        for (int column = 0; column < 2; ++column) {
            int widest = 0;
            for (int row = 0; row < rows; ++row)
                widest = qMax(widest, metrics.horizontalAdvance(grid.Cell(row, column)));
            const int caption = view.horizontalHeader()->sectionSizeHint(column);
            // Each column is as wide as its widest cell plus 20 pixels, or as the caption's size
            // hint if that is larger.
            QCOMPARE(view.columnWidth(column), qMax(widest + 20, caption));
        }
        // The numbers are narrower than their caption; the names wider than theirs.
        QCOMPARE(view.columnWidth(0), view.horizontalHeader()->sectionSizeHint(0));
        QCOMPARE(view.columnWidth(1), metrics.horizontalAdvance("宽宽宽宽宽宽宽") + 20);
        // The third column has an empty caption and no cell text, and it ends up at 18 pixels.
        QCOMPARE(view.columnWidth(2), 18);
    }

    // Designed widths stay where the caption fits; a caption that does not fit widens
    // its column to the whole caption.
    void columnsFitTheirCaptions()
    {
        StringGridModel grid({"No", "A caption far longer than its column", "Name"});
        QTableView view;
        view.setModel(&grid);
        // Columns 0 and 2 are already wide enough for their captions and keep their widths; column
        // 1, at 40, is too narrow.
        view.setColumnWidth(0, 120);
        view.setColumnWidth(1, 40);
        view.setColumnWidth(2, 90);
        FitColumnsToCaptions(&view);
        QCOMPARE(view.columnWidth(0), 120);
        QCOMPARE(view.columnWidth(1), view.horizontalHeader()->sectionSizeHint(1));
        // The widened column is wider than the bare caption text, so the size hint includes the
        // header's margins.
        QVERIFY(view.columnWidth(1)
                > view.horizontalHeader()->fontMetrics().horizontalAdvance("A caption far longer than its column"));
        QCOMPARE(view.columnWidth(2), 90);
    }

    // An export dialog opens in the documents folder, made when the account has none, and
    // later in the folder last saved to while that exists; never in the working folder.
    void exportDialogStartsInDocumentsOrTheLastFolder()
    {
        QTemporaryDir home;
        // HOME and XDG_CONFIG_HOME point into a temporary folder, so the documents folder and the
        // stored last folder live there; both variables are restored at the end.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        const QString documents = home.filePath("Documents");
        // The documents folder does not exist yet; proposing a path creates it.
        QVERIFY(!QFileInfo::exists(documents));
        QCOMPARE(ProposedExportPath("收据.xlsx"), documents + "/收据.xlsx");
        QVERIFY(QFileInfo(documents).isDir());

        auto chosen = std::make_unique<QTemporaryDir>();
        // The stubbed chooser returns a name with no extension; ChooseSaveFile adds .xlsx, and the
        // folder becomes the remembered export folder.
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
            return chosen->filePath("list");
        });
        QCOMPARE(ChooseSaveFile(nullptr, "导出", ProposedExportPath("a.xlsx"), "Excel (*.xlsx)", "xlsx"),
                 chosen->filePath("list.xlsx"));
        // Passing nullptr removes the stub.
        SetSaveFileChooser(nullptr);
        QCOMPARE(ExportFolder(), chosen->path());
        // The remembered folder is used even when Pictures is asked for.
        QCOMPARE(ProposedExportPath("图.png", QStandardPaths::PicturesLocation), chosen->filePath("图.png"));

        chosen.reset(); // the folder is gone: back to the documents
        QCOMPARE(ExportFolder(), documents);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // qputenv with an empty value leaves the variable set but empty, so it is removed when the
        // saved value was empty.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
    }

    void escapeClosesTheWindow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit;
        layout->addWidget(edit);
        // A second install adds no second shortcut.
        InstallEscapeCloses(&window);
        InstallEscapeCloses(&window);
        QCOMPARE(window.findChildren<QShortcut *>().size(), 1);
        window.show();
        // The shortcut fires only in an active window, so the test waits until the window is
        // active.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Escape is sent to the focused line edit, and the window still closes.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void messageBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::newRow("done") << int(MessageKind::Done) << "完成" << int(QMessageBox::Information);
        QTest::newRow("error") << int(MessageKind::Error) << "错误" << int(QMessageBox::Critical);
        QTest::newRow("info") << int(MessageKind::Info) << "提示" << int(QMessageBox::Information);
        // The Report kind shows no icon.
        QTest::newRow("report") << int(MessageKind::Report) << "竹砾票坊" << int(QMessageBox::NoIcon);
    }

    void messageBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        WidgetMessagePresenter presenter;
        QString seenTitle;
        QString seenText;
        int seenIcon = -1;
        // The zero-delay timer runs once the box's modal loop has started; the lambda reads the
        // box and clicks OK so that Show returns.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = int(box->icon());
            box->button(QMessageBox::Ok)->click();
        });
        // The text uses a bare carriage return, which the box shows as a newline.
        presenter.Show(MessageKind(kind), caption, "第一行\r第二行");
        QCOMPARE(seenTitle, caption);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenText, QString("第一行\n第二行"));
    }

    void confirmBox_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void confirmBox()
    {
        QFETCH(int, button);
        QFETCH(bool, expected);
        WidgetMessagePresenter presenter;
        QString seenTitle;
        int seenIcon = -1;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenIcon = int(box->icon());
            box->button(QMessageBox::StandardButton(button))->click();
        });
        // Confirm returns true only for Yes and uses a fixed caption and a question icon.
        QCOMPARE(presenter.Confirm("确定删除全部收据吗？"), expected);
        QCOMPARE(seenTitle, QString("确认"));
        QCOMPARE(seenIcon, int(QMessageBox::Question));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and modal boxes need.
QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
