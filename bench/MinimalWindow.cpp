// The yardstick of a start: a Qt Widgets program showing one full-screen window.
#include "PaintTime.h"
#include "app/FirstPaint.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    new AfterFirstPaint(&window, WritePaintTimeAndLeave);
    // Full screen from its first frame. Without a window manager (Xvfb) the full-screen
    // state is applied only after the window is mapped, so a window of the default size
    // would paint the first frame.
    window.resize(window.screen()->size());
    window.showFullScreen();
    return QApplication::exec();
}
