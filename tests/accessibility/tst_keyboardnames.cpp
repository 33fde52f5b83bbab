// Every window, in both shipped languages: each control the keyboard reaches says what it
// is to a screen reader, and Tab goes round the whole window and out of every control.
#include "KeyboardChecks.h"

#include "app/login/ufrmLogin.h"
#include "app/ui/ufrmHelp.h"
#include "app/ui/ufrmMain.h"
#include "connection/ui/ufrmSqlServer.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/ufrmTranslate.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "maintenance/ui/ufrmDatabaseRestore.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/ui/ufrmRemark.h"
#include "masterdata/ui/ufrmRoom.h"
#include "masterdata/ui/ufrmUser.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "printing/ui/ufrmTemplate.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "report/TemplateList.h"
#include "report/ui/ufrmReportDesigner.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmStatSale.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {
using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

template<typename Window>
WindowFactory Make()
{
    return [] { return std::unique_ptr<QWidget>(new Window); };
}

QList<QPair<QString, WindowFactory>> Windows()
{
    return {
        {"login", Make<TfrmLogin>()},
        {"main window", Make<TfrmMain>()},
        {"help", Make<TfrmHelp>()},
        {"receipt number", Make<TfrmReceiptNO>()},
        {"rooms", Make<TfrmRoom>()},
        {"remarks", Make<TfrmRemark>()},
        {"users", Make<TfrmUser>()},
        {"print settings", Make<TfrmPrintSetting>()},
        {"print settings, first tab",
         [] {
             auto window = std::make_unique<TfrmPrintSetting>();
             window->spgcntrl1->setCurrentIndex(0);
             return std::unique_ptr<QWidget>(window.release());
         }},
        {"templates", Make<TfrmTemplate>()},
        {"backup", Make<TfrmDatabaseBackup>()},
        {"restore", Make<TfrmDatabaseRestore>()},
        {"receipt statistics", Make<TfrmStatReceipt>()},
        {"sales statistics", Make<TfrmStatSale>()},
        {"custom texts", Make<TfrmTranslate>()},
        {"remote connection", Make<TfrmSqlServer>()},
        {"designer",
         [] {
             auto designer = std::make_unique<TfrmReportDesigner>();
             designer->OpenTemplate(TemplateFolder() + QStringLiteral("/三等分（固定行数）.tpl"));
             return std::unique_ptr<QWidget>(designer.release());
         }},
    };
}

// Small windows with one known fault each, so the checks show they can fail.
std::unique_ptr<QWidget> FaultyWindow(const QString &fault)
{
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *ok = new QPushButton(QStringLiteral("OK"), window.get());
    ok->setObjectName("btnOk");
    if (fault == "unnamed edit") {
        auto *edit = new QLineEdit(window.get());
        edit->setObjectName("edtPrice");
        new QLabel(QStringLiteral("Price"), window.get()); // beside it, not its buddy
        layout->addWidget(edit);
    } else if (fault == "combo named by its value") {
        auto *combo = new QComboBox(window.get());
        combo->setObjectName("cbbDays");
        combo->addItems({"1", "2"});
        combo->setAccessibleName("1");
        layout->addWidget(combo);
    } else if (fault == "button out of reach") {
        auto *picture = new QPushButton(QStringLiteral("Refresh"), window.get());
        picture->setObjectName("btnPicture");
        picture->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(picture);
    } else if (fault == "grid keeps Tab") {
        auto *grid = new QTableWidget(3, 3, window.get());
        grid->setObjectName("sgGuest");
        grid->setAccessibleName(QStringLiteral("Guests"));
        layout->addWidget(grid);
    }
    layout->addWidget(ok);
    return window;
}

bool ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
} // namespace

class TestKeyboardNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksCatchFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unnamed edit") << "unnamed edit"
                                      << "edtPrice: no name";
        QTest::newRow("combo named by its value") << "combo named by its value"
                                                  << "cbbDays: named by its value \"1\"";
        QTest::newRow("button out of reach") << "button out of reach"
                                             << "btnPicture \"Refresh\": Tab never reaches it";
        QTest::newRow("grid keeps Tab") << "grid keeps Tab"
                                        << "sgGuest: Tab never gets out of it";
        QTest::newRow("nothing wrong") << "none" << QString();
    }

    void checksCatchFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, problem);
        const std::unique_ptr<QWidget> window = FaultyWindow(fault);
        QVERIFY(ShowActive(window.get()));
        const QStringList problems = keyboard::NamingProblems(window.get()) + keyboard::TabProblems(window.get());
        if (problem.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        else
            QVERIFY2(problems.contains(problem), qPrintable(problems.join("\n")));
    }

    void everyWindowIsNamedAndGoesRound_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("language");
        for (const QString language : {"简体中文", "English"}) {
            for (int i = 0; i < Windows().size(); ++i)
                QTest::newRow(qPrintable(Windows()[i].first + ", " + language)) << i << language;
        }
    }

    void everyWindowIsNamedAndGoesRound()
    {
        QFETCH(int, window);
        QFETCH(QString, language);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        IniWriteString("Main", "CurrentLanguage", language, ConfigFile);
        SetCurrentLanguageName(language);
        SetCurrentUser({"admin", "管理员", "管理员"});
        // A stored receipt of today, so the desk's history list has a row to get out of.
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        QVERIFY(ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,RoomNo,Total,Days)"
                        " values('0000001',?,?,?,'101',100,1)",
                        {now, now, now}));
        QVERIFY(ExecSql("insert into tb_Room(RoomNo,Price,Deposit) values('101',100,50)"));
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        const bool active = ShowActive(form.get());
        const QStringList problems = keyboard::NamingProblems(form.get()) + keyboard::TabProblems(form.get());
        form->hide();
        SetCurrentLanguageName("简体中文");
        SetCurrentUser({});
        QVERIFY(active);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

QTEST_MAIN(TestKeyboardNames)
#include "tst_keyboardnames.moc"
