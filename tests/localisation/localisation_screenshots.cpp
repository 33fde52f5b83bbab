// Shows the custom text editor in a language, with one text of the operator's own, and
// keeps it on the screen for a while: localisation_screenshots <language> [seconds]. Run
// it under a real display (xvfb-run) and take the picture from there; it is not a test.
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/TranslationTableModel.h"
#include "localisation/ui/ufrmTranslate.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: localisation_screenshots <language> [seconds]");
        return 2;
    }
    const QString language = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    TestAppDir app(TestAppDir::WithShippedFiles);
    if (!app.IsValid() || !IniWriteString("Main", "CurrentLanguage", language, ConfigFile))
        return 1;
    SetCurrentLanguageName(language);
    TfrmTranslate window;
    window.move(40, 40);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // One text of the operator's own, so the red of a change shows.
    window.sgModel->setData(window.sgModel->index(3, TranslationTableModel::ValueColumn), QStringLiteral("自己的文字"));
    window.sg->setCurrentIndex(window.sgModel->index(3, TranslationTableModel::ValueColumn));
    window.btnRefresh->setFocus();
    QTest::qWait(seconds * 1000);
    return 0;
}
