// Shows the shift report window over a clerk's day with a missing number and saves its
// picture, in the language named (default 简体中文); the window stays up for a few
// seconds so a screen grab can take it too.
//   shift_screenshots <file.png> [language]     (run it under xvfb-run; it is not a test)
#include "common/MessageText.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/QtTranslations.h"
#include "masterdata/CurrentUser.h"
#include "statistics/ui/ufrmShiftReport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QPushButton>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: shift_screenshots <file.png> [language]");
        return 2;
    }
    TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
    if (!app.IsValid())
        return 1;
    if (argc > 2) {
        const QString language = QString::fromLocal8Bit(argv[2]);
        IniWriteString(QStringLiteral("Main"), QStringLiteral("CurrentLanguage"), language, ConfigFile);
        SetCurrentLanguageName(language);
        InstallQtTranslations(language);
    }
    SetMessageTranslator(TranslateText);
    ExecSql("insert into tb_User(UserName,RealName,PWD,Power,Status) values('zs','张三','','普通用户','有效')");
    const QDate today = QDate::currentDate();
    const QStringList payees{"张三", "张三", "管理员", "张三", "张三", "张三", "张三", "管理员", "张三"};
    for (int i = 0; i < payees.size(); ++i) {
        const QString issued = QDateTime(today, QTime(0, 5 + 6 * i, 0)).toString("yyyy-MM-dd HH:mm:ss");
        ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,RoomNo,CheckIn,CheckOut,Payee,Total,Deposit,"
                "Charge,Price,Days) values(?,?,?,?,?,?,?,?,?,?,1)",
                {QString("A%1").arg(i + 1, 7, 10, QChar('0')), issued, QString::number(101 + i), issued, issued,
                 payees[i], 268.0 + 100, 100.0, 268.0, 268.0});
    }
    ExecSql("delete from tb_ReceiptMain where ReceiptNO in ('A0000004', 'A0000006')");
    SetCurrentUser({"admin", "管理员", "管理员"});

    TfrmShiftReport window;
    window.show();
    window.cbbPayee->setCurrentIndex(window.cbbPayee->findText("张三"));
    window.cbbPayeeChange();
    window.edtEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    window.btnStat->click();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(300);
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    QTest::qWait(6000);
    return saved ? 0 : 1;
}
