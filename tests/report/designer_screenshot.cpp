// Opens a shipped template in the designer, in a folder of its own, for the screenshots
// in docs/. Built only on demand; it closes itself after a while.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'build/tests/designer_screenshot "三等分（固定行数）"
//       txtTitle1 & sleep 6; import -window root docs/screenshots/designer-third.png; wait'
//   (and "A4纸张（自适应行数）" "" for designer-a4.png)
//
// The second argument names the items to select, the first one leading; a third sets the
// zoom in percent instead of the page's width.

#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerView.h"
#include "report/ui/ufrmReportDesigner.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QString path = app.FilePath(QStringLiteral("Data/Template/") + name + QStringLiteral(".tpl"));
    if (!QFile::exists(path))
        QFile::copy(SourcePath(QStringLiteral("Data/Template/") + name + QStringLiteral(".tpl")), path);

    TfrmReportDesigner designer;
    designer.SetUnsavedQuestion(
        [](QWidget *, const QString &) { return TfrmReportDesigner::UnsavedAnswer::Discard; });
    if (!designer.OpenTemplate(path))
        return 1;
    designer.setGeometry(0, 0, 1280, 800);
    designer.show();
    if (argc > 2)
        designer.Scene()->SelectNames(
            QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (argc > 3)
        QTimer::singleShot(100, &designer, [&designer, zoom = QString::fromLocal8Bit(argv[3]).toDouble()] {
            designer.gvPage->SetZoomPercent(zoom);
        });
    QTimer::singleShot(12000, &application, &QApplication::quit);
    return application.exec();
}
