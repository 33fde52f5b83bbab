// The receipt history of a hotel after years at the desk, at 10,000, 100,000 and 1,000,000
// receipts (six guests on one in ten). Every ratio interleaves its two sides on the same
// data (A B A B ..., at least nine pairs, five from 10,000,000 receipts) and prints the
// median and the minimum of each side and of the per-pair ratios; every figure names its
// goal.
//
//   bench_history [receipts ...] [--repetitions n]   (defaults: 10000 100000 1000000)
//
// The list is the desk's own history view (style sheet, caption, column sizing) shown and
// painted. The database is filled by a child process, and the first load and the peak
// memory are measured in fresh child processes of their own, so neither the fill nor the
// warm loads count in them.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/SqliteHandle.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptHistoryView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>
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

QString Number(int i)
{
    return QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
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
        const QString number = Number(i + 1);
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
    // The desk's running number is past the stored ones, as after years of adding.
    WriteSetting(Settings::ReceiptNOBeginNum, Number(receipts + 1));
    CloseDatabaseConnection();
    return 0;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The history view as the desk shows it, at the size of the lower half of a full-HD screen.
struct ShownList
{
    ReceiptHistoryView View;
    ShownList()
    {
        View.resize(1900, 520);
        View.show();
        QApplication::processEvents();
    }
    void Paint()
    {
        QApplication::processEvents();
        View.repaint();
    }
    void Load()
    {
        View.LoadReceiptList();
        Paint();
    }
};

// A fresh process: the first list it reads and paints, and its peak memory with it shown.
int FirstLoad(const QString &folder)
{
    SetAppDir(folder);
    ShownList list;
    QElapsedTimer timer;
    timer.start();
    list.Load();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f %.3f %d\n", ms, PeakMegabytes(), list.View.HistoryModel->rowCount());
    CloseDatabaseConnection();
    return 0;
}

// Runs a and b alternately and prints both sides and the median and minimum of the ratios
// a / b of the pairs.
void Pairs(int receipts, int pairs, const char *nameA, const std::function<double()> &a, const char *nameB,
           const std::function<double()> &b, const char *ratioName, const char *word, double most)
{
    PrintPairs(receipts, nameA, nameB, ratioName, Interleave(pairs, a, b), "ms", word, most);
}

// The same rows read through the SQLite C API and nothing else, on the handle of the
// program's own connection, fetched once before the timing (the list does not check its
// connection per read either): the floor of any list. Each column is read with the type
// the list reads it with (texts as UTF-8, amounts and nights as numbers, the ID as integer).
double RawSqliteRead(sqlite3 *handle, const QByteArray &sql)
{
    return TimeMs([&] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
        qint64 bytes = 0;
        double sum = 0;
        qint64 ids = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column : {0, 1, 2, 3, 4, 10, 11}) {
                sqlite3_column_text(statement, column);
                bytes += sqlite3_column_bytes(statement, column);
            }
            for (int column = 5; column <= 9; ++column)
                sum += sqlite3_column_double(statement, column);
            ids += sqlite3_column_int64(statement, 12);
        }
        sqlite3_finalize(statement);
        if (bytes < 0 || sum < 0 || ids < 0)
            std::printf("?");
    });
}

double RunProcess(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    return TimeMs([&] {
        QProcess process;
        if (output == nullptr)
            process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        process.waitForFinished(-1);
        if (output != nullptr)
            *output = process.readAllStandardOutput();
    });
}

int Measure(int receipts, int repetitions)
{
    QTemporaryDir appDir;
    if (RunProcess(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--fill"), appDir.path(), QString::number(receipts)})
            < 0
        || !QFileInfo::exists(appDir.filePath(QStringLiteral("Data/Data.db"))))
        return 1;
    SetAppDir(appDir.path());
    if (!TestConnection(3))
        return 1;
    SetCurrentUser({QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("管理员")});
    const QString statement = JetToSqlite(ReceiptListStatement(ReceiptListFilter::All, QDate::currentDate()));
    const QString sqlite3Tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));

    // The first load in a process of its own, against the sqlite3 tool reading the same rows.
    if (!sqlite3Tool.isEmpty()) {
        PairTimes first;
        std::vector<double> peaks;
        for (int i = 0; i < repetitions; ++i) {
            QByteArray output;
            RunProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("--first"), appDir.path()},
                       &output);
            const QList<QByteArray> fields = output.trimmed().split(' ');
            if (fields.size() != 3 || fields[2].toInt() != receipts) {
                std::fprintf(stderr, "the first load failed: %s\n", output.constData());
                return 1;
            }
            peaks.push_back(fields[1].toDouble());
            first.Add(fields[0].toDouble(), RunProcess(sqlite3Tool, {DatabaseFilePath(), statement}));
        }
        PrintPairs(receipts, "first_list_load_fresh_process", "sqlite3_tool_same_select",
                   "ratio_first_load_to_sqlite3_tool", first, "ms", "goal", 1.5);
        PrintFigure(receipts, "peak_memory_list_shown", peaks, "MB",
                    receipts >= 1000000 ? "(goal <= 300 at 1,000,000)"
                                        : (receipts >= 100000 ? "(goal <= 80 at 100,000)" : ""));
    }

    ShownList list;
    list.Load(); // warm: the page cache holds the file, as it does for the tool below
    const auto warmLoad = [&] {
        return TimeMs([&] { list.Load(); });
    };
    if (!sqlite3Tool.isEmpty())
        Pairs(
            receipts, repetitions, "warm_list_load_shown", warmLoad, "sqlite3_tool_same_select",
            [&] {
                return RunProcess(sqlite3Tool, {DatabaseFilePath(), statement});
            },
            "ratio_warm_load_to_sqlite3_tool", "goal", 1.5);
    const QByteArray sql = statement.toUtf8();
    sqlite3 *handle = OpenDatabaseHandle(); // owned by the connection: not closed here
    if (handle == nullptr)
        return 1;
    RawSqliteRead(handle, sql); // warm, as the list is
    Pairs(
        receipts, repetitions, "warm_list_load_shown", warmLoad, "sqlite_c_api_same_select",
        [&] { return RawSqliteRead(handle, sql); }, "ratio_warm_load_to_c_api", "aim", 1.2);

    // One click on a header, then the list read again (a filter change reads it sorted).
    QTableView *grid = list.View.sgHistory;
    for (const auto &[column, name] :
         {std::pair{int(ReceiptListColumnTotal), "ratio_sorted_by_total_to_unsorted"},
          std::pair{int(ReceiptListColumnRoomNo), "ratio_sorted_by_room_to_unsorted"}}) {
        Pairs(
            receipts, repetitions, "sorted_reload_shown",
            [&] {
                grid->sortByColumn(column, Qt::AscendingOrder);
                return warmLoad();
            },
            "unsorted_reload_shown",
            [&] {
                grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
                list.View.HistorySortProxy->sort(-1);
                return warmLoad();
            },
            name, "goal", 1.2);
    }

    // Adding at the desk with the list shown: the receipt with six guests stored, its row
    // put in place, the caption and the painted list. Every other add types a number that
    // is taken, so the store moves on to the next free one.
    std::vector<double> fresh;
    std::vector<double> colliding;
    std::vector<double> storing;
    std::vector<double> showing;
    const QList<GuestRow> guests = SixGuests();
    for (int i = 0; i < repetitions * 2; ++i) {
        const bool collide = i % 2 == 1;
        const TReceiptMain receipt = SampleReceipt(collide ? Number(1 + i) : QStringLiteral("X%1").arg(i));
        QElapsedTimer timer;
        timer.start();
        const StoreResult stored = AddReceipt(receipt, guests);
        const qint64 storedAt = timer.nsecsElapsed();
        list.View.ReceiptAdded(stored.ReceiptNO);
        list.Paint();
        const qint64 shownAt = timer.nsecsElapsed();
        (collide ? colliding : fresh).push_back(double(shownAt) / 1e6);
        storing.push_back(double(storedAt) / 1e6);
        showing.push_back(double(shownAt - storedAt) / 1e6);
    }
    const int listed = list.View.HistoryModel->rowCount();
    const char *addGoal = receipts >= 100000 ? "(goal <= 50 at 100,000)" : "";
    PrintFigure(receipts, "add_six_guests_list_shown", fresh, "ms", addGoal);
    PrintFigure(receipts, "add_six_guests_taken_number_list_shown", colliding, "ms", addGoal);
    PrintFigure(receipts, "  of which storing (both kinds)", storing, "ms", "");
    PrintFigure(receipts, "  of which the list and its paint", showing, "ms", "");
    if (listed != receipts + repetitions * 2)
        std::printf("the list holds %d rows after the adds, expected %d\n", listed,
                    receipts + repetitions * 2);
    CloseDatabaseConnection();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    if (argc == 3 && qstrcmp(argv[1], "--first") == 0)
        return FirstLoad(QString::fromLocal8Bit(argv[2]));

    const BenchArguments arguments = ReadBenchArguments(argc, argv, {10000, 100000, 1000000}, 0);
    const std::vector<int> &sizes = arguments.Sizes;
    const int repetitions = arguments.Repetitions;
    std::printf("%8s  %-44s %s\n", "receipts", "figure",
                "median and minimum of interleaved runs; ratios per pair (A B A B ...)");
    for (const int receipts : sizes) {
        const int runs = PairsAtLeast(repetitions > 0 ? repetitions : (receipts >= 100000 ? 9 : 15), receipts);
        if (Measure(receipts, runs) != 0)
            return 1;
    }
    return 0;
}
