// Preloaded into the program by bench_startup (LD_PRELOAD), so that the program itself
// carries no benchmark code. When its QApplication starts, the probe watches every paint
// and, right after the frame it waits for, writes the time and leaves:
//
//   PIAOFANG_FIRST_PAINT_PROBE=1             the login window's first frame
//   PIAOFANG_FIRST_PAINT_PROBE=fields        the first frame that shows the live password box
//   PIAOFANG_FIRST_PAINT_PROBE=frames:DIR    no time: the screen as it is when the window is
//                                            first exposed and after every frame, as
//                                            DIR/frame-NN.png, until a second after the fields
#include "PaintTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

const QString LoginWindow = QStringLiteral("frmLogin");
const QString PasswordBox = QStringLiteral("edtPWD");

bool IsLoginWidget(QObject *object)
{
    const auto *widget = qobject_cast<QWidget *>(object);
    return widget != nullptr && widget->window()->objectName() == LoginWindow;
}

class PaintProbe : public QObject
{
public:
    explicit PaintProbe(bool waitForFields)
        : FWaitForFields(waitForFields)
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !IsLoginWidget(watched))
            return false;
        if (FWaitForFields && watched->objectName() != PasswordBox)
            return false;
        qApp->removeEventFilter(this);
        // Right after the whole frame the paint belongs to, once it is on the screen: ahead
        // of what the program itself has put off until after that frame.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            WritePaintTimeAndLeave();
        return QObject::event(event);
    }

private:
    bool FWaitForFields;
};

// Takes the whole screen, as the display shows it, after every frame of the login.
class FrameGrabber : public QObject
{
public:
    explicit FrameGrabber(const QString &folder)
        : FFolder(folder)
    {
        QDir().mkpath(folder);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the window paints anything: what the display shows of it until then.
        if (event->type() == QEvent::Expose && watched->isWindowType() && FFrames == 0)
            Grab();
        if (event->type() == QEvent::Paint && IsLoginWidget(watched)) {
            if (!FFieldsShown && watched->objectName() == PasswordBox) {
                FFieldsShown = true;
                QTimer::singleShot(1000, qApp, [] { _exit(0); });
            }
            if (!FGrabPending) {
                FGrabPending = true;
                QTimer::singleShot(0, this, [this] {
                    FGrabPending = false;
                    Grab();
                });
            }
        }
        return false;
    }

private:
    void Grab()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        screen->grabWindow(0).save(
            QStringLiteral("%1/frame-%2.png").arg(FFolder).arg(FFrames++, 2, 10, QLatin1Char('0')));
    }

    QString FFolder;
    int FFrames = 0;
    bool FGrabPending = false;
    bool FFieldsShown = false;
};

void InstallProbe()
{
    const QString probe = qEnvironmentVariable("PIAOFANG_FIRST_PAINT_PROBE");
    QObject *filter = nullptr;
    if (probe.startsWith(QStringLiteral("frames:")))
        filter = new FrameGrabber(probe.mid(7));
    else if (!probe.isEmpty())
        filter = new PaintProbe(probe == QStringLiteral("fields"));
    if (filter == nullptr)
        return;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
