// Opens the print preview of a stored receipt with three guests in a folder of its own,
// for the screenshot in docs/. Built only on demand; it closes itself after a while.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'build/tests/printpreview_screenshot & sleep 7;
//       import -window root docs/screenshots/print-preview.png; wait'

#include "PrintingFixture.h"
#include "localisation/QtTranslations.h"
#include "printing/PrintSettings.h"
#include "printing/ui/ReceiptPrinting.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

namespace {

QImage Logo()
{
    QImage logo(480, 260, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor("#2e7d4f"));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(10, 10, 240, 240));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(150);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(10, 10, 240, 240), Qt::AlignCenter, QStringLiteral("竹"));
    painter.setPen(QColor("#2e7d4f"));
    font.setPixelSize(72);
    painter.setFont(font);
    painter.drawText(QRect(260, 10, 220, 240), Qt::AlignCenter, QStringLiteral("竹砾\n客栈"));
    return logo;
}

// Looks like a QR code on paper; it encodes nothing.
QImage QRCode()
{
    const int modules = 25;
    QImage code(modules, modules, QImage::Format_RGB32);
    code.fill(Qt::white);
    QRandomGenerator random(20241205);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (random.bounded(2))
                code.setPixel(x, y, qRgb(0, 0, 0));
    auto finder = [&](int left, int top) {
        for (int y = -1; y <= 7; ++y)
            for (int x = -1; x <= 7; ++x) {
                const int px = left + x;
                const int py = top + y;
                if (px < 0 || py < 0 || px >= modules || py >= modules)
                    continue;
                const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                code.setPixel(px, py, ring == 2 || ring == 4 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
    };
    finder(0, 0);
    finder(modules - 7, 0);
    finder(0, modules - 7);
    return code.scaled(modules * 12, modules * 12);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // As the program runs in its built-in language: Qt's toolbar and dialogs in Chinese.
    InstallQtTranslations(QStringLiteral("简体中文"));
    PrintingAppDir folder;
    const QString logo = folder.App.FilePath(QStringLiteral("logo.png"));
    const QString qrCode = folder.App.FilePath(QStringLiteral("qrcode.png"));
    Logo().save(logo);
    QRCode().save(qrCode);
    SavePrintSetting({QStringLiteral("1"), logo, qrCode, QStringLiteral("竹砾客栈 收 款 收 据"), QString(),
                      QStringLiteral("地址：杭州市西湖区龙井路 18 号　前台电话：0571-87654321　"
                                     "退房时间为中午 12:00，谢谢惠顾，欢迎再次光临！")});
    QList<GuestRow> guests{PrintingGuest(1, QStringLiteral("张伟")), PrintingGuest(2, QStringLiteral("李娜")),
                           PrintingGuest(3, QStringLiteral("王强"))};
    guests[0].Guest.PlateNo = QStringLiteral("浙A·8K276");
    guests[0].Guest.VIP = QStringLiteral("是");
    if (!StorePrintingReceipt(QStringLiteral("0000128"), guests))
        return 1;
    IniWriteString(QStringLiteral("Main"), QStringLiteral("isLian2"), QStringLiteral("1"), ConfigFile);

    QTimer::singleShot(12000, &application, [] { QApplication::exit(0); });
    const QString status
        = PrintReceipt(QStringLiteral("0000128"), QStringLiteral("三等分（固定行数）"), true, nullptr);
    if (!status.isEmpty())
        qWarning("%s", qUtf8Printable(status));
    return 0;
}
