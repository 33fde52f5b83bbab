// An add from the desk on the local file: stored on the window's thread, as the desk once
// did, against stored on a thread of its own with a connection of that thread while the
// window keeps handling its events, as the desk does now. The wait an operator feels is the
// whole add, so the thread's start and its connection count.
//
// Goal: the add off the window's thread takes at most 1.5 times the add on it (median of
// the per-pair ratios), and either way an add stays under 50 ms: no operator notices.
//
// Run it built in Release, with QT_QPA_PLATFORM=offscreen: bench/bench_desk_store [pairs]
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "core/ui/WindowWait.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

TReceiptMain Receipt()
{
    ReceiptEditorValues values;
    values.ReceiptNO = QStringLiteral("0000001");
    values.RoomNo = QStringLiteral("101");
    values.Price = QStringLiteral("168");
    values.Deposit = QStringLiteral("200");
    values.Days = QStringLiteral("2");
    values.CheckInDate = QStringLiteral("2026-12-14");
    values.CheckInTime = QStringLiteral("14:00:00");
    values.CheckOutDate = QStringLiteral("2026-12-16");
    values.CheckOutTime = QStringLiteral("12:00:00");
    values.Payee = QStringLiteral("王小明");
    values.Total = QStringLiteral("536.00");
    values.TotalBig = QStringLiteral("伍佰叁拾陆元整");
    values.Remark = QStringLiteral("含早餐");
    return *GatherReceipt(values, QDateTime::currentDateTime()).Receipt;
}

QList<GuestRow> Guests()
{
    QList<GuestRow> guests;
    for (int row = 1; row <= 3; ++row) {
        TGuest guest;
        guest.Name = QStringLiteral("客人%1").arg(row);
        guest.Phone = QStringLiteral("13800000000");
        guests.append({row, guest});
    }
    return guests;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int pairs = argc > 1 ? std::max(9, atoi(argv[1])) : 31;
    QTemporaryDir folder;
    SetAppDir(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    QString error;
    if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), DatabaseFilePath(),
                                  &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    QWidget window;
    window.show();
    const TReceiptMain receipt = Receipt();
    const QList<GuestRow> guests = Guests();
    const auto onWindowThread = [&] {
        if (!AddReceipt(receipt, guests).Stored)
            std::fprintf(stderr, "an add on the window's thread failed\n");
    };
    const auto offWindowThread = [&] {
        WindowWait wait(&window, {});
        if (!wait.Run([&] { return AddReceipt(receipt, guests); }).Stored)
            std::fprintf(stderr, "an add off the window's thread failed\n");
    };
    // Both ways once before timing: the file's pages and the program's connection.
    onWindowThread();
    offWindowThread();
    std::vector<double> on, off, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        const double a = TimeMs(onWindowThread);
        const double b = TimeMs(offWindowThread);
        on.push_back(a);
        off.push_back(b);
        ratios.push_back(Ratio(b, a));
    }
    PrintFigure(pairs, "add on the window's thread", on, "ms", "under 50 ms");
    PrintFigure(pairs, "add off the window's thread", off, "ms", "under 50 ms");
    const Stats ratio = Of(ratios);
    const Stats offStats = Of(off);
    std::printf("off / on, per pair: median %.2f, minimum %.2f; goal median at most 1.50 and under 50 ms: %s\n",
                ratio.Median, ratio.Minimum, ratio.Median <= 1.5 && offStats.Median < 50 ? "met" : "NOT met");
    return 0;
}
