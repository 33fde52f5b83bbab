// The receipt history of a hotel after ten years: N receipts, six guests on one in ten.
// Measures, as medians of several runs, loading the whole list (query, model, column
// sizing) against the sqlite3 tool reading the same rows, adding one receipt with six
// guests and reloading, adding one receipt alone (number check included, no reload), and
// the peak memory with the list loaded.
//
//   bench_history [receipts] [repetitions]     (defaults: 100000 and 5)
//
// The database is filled by a child process (bench_history --fill <folder> <receipts>), so
// the peak memory measured is that of loading and showing the list alone.
#include "common/AppPaths.h"
#include "core/StringGridModel.h"
#include "core/ui/SGridHelper.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/JetSql.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The receipt a busy desk adds: a room for two nights, six guests.
TReceiptMain SampleReceipt(const QString &number)
{
    const ReceiptEditorValues values{number,
                                     QStringLiteral("A101"),
                                     QStringLiteral("120"),
                                     QStringLiteral("100"),
                                     QStringLiteral("2"),
                                     QStringLiteral("2026-12-13"),
                                     QStringLiteral("14:00:00"),
                                     QStringLiteral("2026-12-15"),
                                     QStringLiteral("12:00:00"),
                                     QStringLiteral("前台收银员"),
                                     QStringLiteral("340.00"),
                                     QStringLiteral("叁佰肆拾零元零角零分"),
                                     QStringLiteral("含早餐")};
    return *GatherReceipt(values, QDateTime::currentDateTime()).Receipt;
}

QList<GuestRow> SixGuests()
{
    QList<GuestRow> guests;
    for (int row = 1; row <= 6; ++row)
        guests.append({row, TGuest{{},
                                   QStringLiteral("客人%1").arg(row),
                                   QStringLiteral("13800138000"),
                                   QStringLiteral("110101199001011234"),
                                   QStringLiteral("北京"),
                                   QStringLiteral("京A12345"),
                                   QStringLiteral("是")}});
    return guests;
}

double MedianMilliseconds(int repetitions, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool FillDatabase(int receipts)
{
    QSqlDatabase db = DatabaseConnection();
    if (!db.transaction())
        return false;
    QSqlQuery main(db);
    main.prepare(
        "insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, Deposit, DepositBig, Price, Days, "
        "Charge, CheckIn, CheckOut, Payee, Total, TotalBig, TotalBig3, TotalBig2, TotalBig1, Remark) "
        "values (?, ?, ?, 100, '壹佰零拾零元零角零分', ?, 2, ?, ?, ?, '前台收银员', ?, "
        "'叁佰肆拾零元零角零分', '零', '零', '零', '含早餐，延迟退房至下午两点')");
    QSqlQuery guest(db);
    guest.prepare(
        "insert into tb_ReceiptDetail ([index], ReceiptNO, Name, Phone, IDCard, PlateNo, Address, VIP) "
        "values (?, ?, ?, '13800138000', '110101199001011234', '京A12345', '北京市东城区竹林路1号', '否')");
    const QDateTime start(QDate(2016, 1, 1), QTime(8, 0));
    for (int i = 0; i < receipts; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        const QDateTime issued = start.addSecs(qint64(i) * 3150);
        const double price = 100 + (i % 7) * 20;
        main.addBindValue(number);
        main.addBindValue(issued.toString(DateTimeFormat));
        main.addBindValue(QStringLiteral("%1%2").arg(QChar('A' + i % 5)).arg(100 + i % 40));
        main.addBindValue(price);
        main.addBindValue(price * 2);
        main.addBindValue(issued.toString(DateTimeFormat));
        main.addBindValue(issued.addDays(2).toString(DateTimeFormat));
        main.addBindValue(price * 2 + 100);
        if (!main.exec())
            return false;
        if (i % 10 == 0) {
            for (int row = 1; row <= 6; ++row) {
                guest.addBindValue(row);
                guest.addBindValue(number);
                guest.addBindValue(QStringLiteral("客人%1").arg(row));
                if (!guest.exec())
                    return false;
            }
        }
    }
    return db.commit();
}

void Print(const char *name, double value, const char *unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int Fill(const QString &folder, int receipts)
{
    SetAppDir(folder);
    QDir().mkpath(folder + QStringLiteral("/Data"));
    QString error;
    if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), DatabaseFilePath(),
                                  &error)
        || !TestConnection(3) || !FillDatabase(receipts)) {
        std::fprintf(stderr, "could not build the database: %s\n", qPrintable(error));
        return 1;
    }
    CloseDatabaseConnection();
    return 0;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    const int receipts = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir appDir;
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--fill"), appDir.path(), QString::number(receipts)})
        != 0)
        return 1;
    SetAppDir(appDir.path());
    if (!TestConnection(3))
        return 1;
    std::printf("receipts %d count\n", receipts);

    StringGridModel model;
    SetupReceiptHistoryModel(&model);
    QSortFilterProxyModel *proxy = NewSortProxy(&model, &model);
    QTableView view;
    view.setModel(proxy);
    view.resize(982, 400);

    auto loadList = [&] {
        ReceiptListSummary summary;
        LoadReceiptRows(ReceiptListFilter::All, QDate::currentDate(), &model, &summary);
        AutoSizeGridColumns(&view);
    };
    loadList(); // warm the page cache as the sqlite3 runs below are warmed too

    const double listLoad = MedianMilliseconds(repetitions, loadList);
    Print("history_list_load", listLoad, "ms");

    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    double sqliteLoad = 0;
    if (!sqlite3.isEmpty()) {
        const QString statement
            = JetToSqlite(ReceiptListStatement(ReceiptListFilter::All, QDate::currentDate()));
        auto runSqlite = [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(sqlite3, {DatabaseFilePath(), statement});
            process.waitForFinished(-1);
        };
        runSqlite();
        sqliteLoad = MedianMilliseconds(repetitions, runSqlite);
        Print("sqlite3_same_select", sqliteLoad, "ms");
    }

    TReceiptMain receipt;
    int added = 0;
    const double addAndReload = MedianMilliseconds(repetitions, [&] {
        AddReceipt(SampleReceipt(QStringLiteral("B%1").arg(++added, 7, 10, QLatin1Char('0'))), SixGuests());
        loadList();
    });
    Print("add_receipt_and_reload", addAndReload, "ms");

    // One add alone, as the operator waits for it: the number check, the receipt with six
    // guests in one write transaction and the running number written; no list reload.
    std::vector<double> addTimes;
    for (int i = 0; i < std::max(repetitions, 20); ++i) {
        const TReceiptMain receipt = SampleReceipt(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
        const QList<GuestRow> guests = SixGuests();
        QElapsedTimer timer;
        timer.start();
        AddReceipt(receipt, guests);
        addTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(addTimes.begin(), addTimes.end());
    Print("add_one_receipt_median", addTimes[addTimes.size() / 2], "ms (goal < 5 at 1000000 receipts)");
    Print("add_one_receipt_minimum", addTimes.front(), "ms");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Print("peak_memory", double(usage.ru_maxrss) / 1024.0, "MB");

    if (sqliteLoad > 0)
        Print("ratio_list_load_to_sqlite3", listLoad / sqliteLoad, "x (goal <= 2)");
    Print("ratio_add_reload_to_list_load", addAndReload / listLoad, "x (goal <= 3)");
    std::printf("peak_memory_goal 200 MB\n");
    CloseDatabaseConnection();
    return 0;
}
