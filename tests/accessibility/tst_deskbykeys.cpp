// A clerk who never touches the mouse: log in, write a receipt with two guests, add it,
// find it in the list, load it, change the nights, save the change, preview it and delete
// it, with key presses alone.
#include "app/DeskFixture.h"
#include "app/login/ufrmLogin.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/WidgetMessagePresenter.h"
#include "core/ui/WindowConventions.h"
#include "printing/ui/ReceiptPrinting.h"
#include "receipts/GuestRows.h"
#include "receipts/ui/GuestGrid.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/ReceiptHistoryView.h"
#include "statistics/ui/StatConditions.h"
#include "statistics/ui/ufrmStatSale.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace {

// Counts every mouse event the program receives.
class MouseWatch : public QObject
{
public:
    int Events = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++Events;
            break;
        default:
            break;
        }
        return false;
    }
};

// The preview is a window of its own that the clerk closes with Esc.
class KeyClosedPreview : public ReceiptPrintDialogs
{
public:
    explicit KeyClosedPreview(int *shown)
        : FShown(shown)
    {}
    QString Preview(const PreparedReport &, QWidget *parent) override
    {
        QDialog preview(parent);
        preview.setObjectName("preview");
        ++*FShown;
        preview.exec();
        return QString();
    }
    QString Print(const PreparedReport &, QWidget *) override { return QString(); }

private:
    int *FShown;
};

QWidget *Focused()
{
    if (QApplication::focusWidget() == nullptr)
        qWarning("nothing has the focus; the keys go to the active window");
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// Presses Tab until the focus is in the widget (or one of its parts), at most a round.
bool TabTo(QWidget *target)
{
    for (int i = 0; i < 120; ++i) {
        QWidget *focus = Focused();
        if (focus == target || (focus && target->isAncestorOf(focus)))
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return false;
}

// One key to whatever has the focus, then what the key set going runs, as it would
// between two key strokes of a clerk.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(Focused(), key, modifiers);
    QCoreApplication::processEvents();
}

// Types into whatever has the focus, key by key, as the focus moves (the first key in a
// grid cell opens its editor, which takes the rest).
void Type(const QString &text)
{
    for (const QChar character : text) {
        QTest::keyClicks(Focused(), QString(character));
        QCoreApplication::processEvents();
    }
}

int Stored(const QString &sql)
{
    QSqlQuery query;
    if (!GetQuery(query, sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

class TestDeskByKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeReceiptRoundByKeys()
    {
        DeskFixture desk;
        SetCurrentUser({});
        MouseWatch mouse;
        qApp->installEventFilter(&mouse);
        SetMessagePresenter(std::make_unique<WidgetMessagePresenter>());
        int previews = 0;
        SetReceiptPrintDialogs(std::make_unique<KeyClosedPreview>(&previews));
        // Whatever window the desk puts up in front is answered from the keyboard: Y to a
        // question, Esc to anything else.
        QTimer answer;
        QStringList answered;
        connect(&answer, &QTimer::timeout, [&answered] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                answered.append(box->text());
                QTest::keyClick(box, box->button(QMessageBox::Yes) ? Qt::Key_Y : Qt::Key_Escape);
            } else {
                answered.append(modal->objectName());
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        answer.start(50);

        {
            TfrmLogin login;
            login.show();
            login.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&login));
            QTest::qWait(100); // the user list the login fills once it is shown
            Press(Qt::Key_Backtab);
            QCOMPARE(Focused(), login.cbUserName);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("admin");
            Press(Qt::Key_Tab);
            Press(Qt::Key_Return);
            QCOMPARE(login.result(), int(QDialog::Accepted));
        }
        QCOMPARE(CurrentUser().UserName, QString("admin"));

        TfrmMain &form = desk.Show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        ReceiptEditor *editor = form.Editor;
        // The room box has the first room chosen; a number typed replaces it.
        QVERIFY(TabTo(editor->cbbRoomNo));
        QTest::qWait(10);
        Type("205");
        QCOMPARE(editor->cbbRoomNo->currentText(), QString("205"));
        Press(Qt::Key_Tab);
        QVERIFY(TabTo(editor->cbbDays));
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("2");

        QVERIFY(TabTo(editor->sgGuest));
        Type("Zhang San");
        Press(Qt::Key_Return);
        Press(Qt::Key_Down);
        Type("Li Si");
        Press(Qt::Key_Return);
        const QAbstractItemModel *guests = editor->sgGuest->model();
        QCOMPARE(guests->index(0, GuestColumnName).data().toString(), QString("Zhang San"));
        QCOMPARE(guests->index(1, GuestColumnName).data().toString(), QString("Li Si"));
        // Ctrl+Tab leaves the grid from any cell.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(Focused() != editor->sgGuest && !editor->sgGuest->isAncestorOf(Focused()));

        // A button's key presses it as a click would, a moment later.
        Press(Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(Stored("select count(*) from tb_ReceiptMain where RoomNo = '205' and Days = 2"), 1);
        QCOMPARE(Stored("select count(*) from tb_ReceiptDetail"), 2);

        // Find it in the list and load it with Enter.
        QVERIFY(TabTo(form.sgHistory));
        Press(Qt::Key_Home, Qt::ControlModifier);
        Press(Qt::Key_Return);
        QVERIFY(editor->btnEdit->isEnabled());
        QCOMPARE(editor->cbbRoomNo->currentText(), QString("205"));

        QVERIFY(TabTo(editor->cbbDays));
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("3");
        Press(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(Stored("select count(*) from tb_ReceiptMain where RoomNo = '205' and Days = 3"), 1);
        QCOMPARE(Stored("select count(*) from tb_ReceiptDetail"), 2);

        QVERIFY(TabTo(form.sgHistory));
        Press(Qt::Key_Home, Qt::ControlModifier);
        Press(Qt::Key_F9);
        QTRY_COMPARE(previews, 1);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // A desktop hands the activation back to the desk when the preview closes; the
        // offscreen platform leaves it to the program.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QVERIFY(TabTo(form.sgHistory));
        Press(Qt::Key_Delete);
        QTRY_COMPARE(Stored("select count(*) from tb_ReceiptMain"), 0);

        answer.stop();
        qApp->removeEventFilter(&mouse);
        SetReceiptPrintDialogs(nullptr);
        SetMessagePresenter(nullptr);
        SetCurrentUser({});
        QCOMPARE(mouse.Events, 0);
    }

    // Enter in a statistics window asks for the statistics, even from an export button,
    // and the focus is on 统计 again when the run ends.
    void statisticsEnterAlwaysCounts()
    {
        TestAppDir app;
        RecordedMessages messages;
        QStringList exports;
        SetSaveFileChooser([&exports](QWidget *, const QString &title, const QString &, const QString &) {
            exports.append(title);
            return QString();
        });
        TfrmStatSale window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
        StatConditionsBox *conditions = window.grpCondition;

        QVERIFY(TabTo(conditions->btnExportExcel));
        Press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        QVERIFY(TabTo(conditions->btnStat));
        Press(Qt::Key_Return);
        QVERIFY(!conditions->btnStat->isEnabled());
        // Enter again while it runs neither starts an export nor a second run.
        Press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        QCOMPARE(Focused(), conditions->btnStat);
        SetSaveFileChooser(nullptr);
        QVERIFY2(exports.isEmpty(), qPrintable(exports.join(", ")));
    }

    // The keys of the frequent commands are shown in their tips.
    void tipsShowTheKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keys");
        QTest::newRow("新增") << "btnOnlyAdd"
                              << "Ctrl+N";
        QTest::newRow("新增并打印") << "btnAddPrint"
                                    << "Ctrl+P";
        QTest::newRow("修改") << "btnEdit"
                              << "Ctrl+S";
        QTest::newRow("清空") << "btnClean"
                              << "Ctrl+L";
        QTest::newRow("预览收据") << "btnPreviewReceipt"
                                  << "F9";
        QTest::newRow("打印收据") << "btnPrintReceipt"
                                  << "Ctrl+Shift+P";
        QTest::newRow("另存为PDF") << "btnSaveReceiptPdf"
                                   << "Ctrl+Shift+S";
    }

    void tipsShowTheKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, keys);
        DeskFixture desk;
        desk.Show();
        const auto *shown = desk.Find<QPushButton>(qPrintable(button));
        QCOMPARE(shown->shortcut(), QKeySequence(keys));
        QVERIFY2(ShownToolTip(shown).endsWith("(" + keys + ")"), qPrintable(ShownToolTip(shown)));
    }
};

QTEST_MAIN(TestDeskByKeys)
#include "tst_deskbykeys.moc"
