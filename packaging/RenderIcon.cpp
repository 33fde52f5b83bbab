// piaofang-render-icon <icon.svg> <folder> <name> <size>...: the PNG sizes of the program's icon
// for the freedesktop icon theme, <folder>/<size>x<size>/apps/<name>.png, drawn by Qt's
// own SVG reader so the build needs no other tool.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: piaofang-render-icon <icon.svg> <folder> <name> <size>...\n");
        return 2;
    }
    for (const QString &text : arguments.mid(4)) {
        const int size = text.toInt();
        QImageReader reader(arguments.at(1));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(size);
        if (image.isNull() || !QDir().mkpath(folder)
            || !image.save(folder + QLatin1Char('/') + arguments.at(3) + QStringLiteral(".png"))) {
            std::fprintf(stderr, "piaofang-render-icon: cannot draw %s at %d: %s\n",
                         qPrintable(arguments.at(1)), size, qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
