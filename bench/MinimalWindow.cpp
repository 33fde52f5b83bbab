// The yardstick of a start: a Qt Widgets program showing one full-screen window.
#include "app/FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    new AfterFirstPaint(&window, WritePaintTimeAndLeave);
    window.showFullScreen();
    return QApplication::exec();
}
