// The statistics of a busy hotel over ten years: N receipts (default 1,000,000).
//
//   bench_statistics [receipts] [pairs] [folder]   (defaults: 1000000, 9, a new one; at least 9
//                                                   pairs, 5 from 10,000,000 receipts)
//
// A folder given as third argument keeps the database between runs: it is filled only
// when it holds none yet.
//
// Goals, each printed beside its figure:
// - sales statistics over all receipts: at most 1.5 x the sqlite3 tool running the same
//   GROUP BY on the same file;
// - receipt statistics listing 100,000 of them (one receipt-date range): at most 1.5 x the
//   sqlite3 tool running the same SELECT;
// - peak memory with every receipt listed in the receipt statistics grid: under 300 MB;
// - the window stays responsive while every receipt is listed in the receipt statistics
//   window: the longest gap of its thread's event loop at most 50 ms.
// The two sides of each ratio run in turn (A B A B ...) on the same warm file; median and
// minimum of each side and of the per-pair ratios are printed. The database is filled, and the peak memory measured,
// by child processes, so neither figure carries the other's memory.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "common/ReceiptRecords.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ReadConnection.h"
#include "statistics/StatTable.h"
#include "statistics/StatisticsQuery.h"
#include "statistics/ui/StatWindow.h"
#include "statistics/ui/ufrmStatReceipt.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QDateTime FirstReceipt(QDate(2016, 1, 1), QTime(8, 0));
const qint64 SecondsApart = 315; // a million receipts in ten years

// A then B, pairs times, after one warming run of each; each pair's ratio A / B.
PairTimes Warmed(int pairs, const std::function<void()> &a, const std::function<void()> &b)
{
    a();
    b();
    return Interleave(pairs, [&] { return TimeMs(a); }, [&] { return TimeMs(b); });
}

// The statement as the sqlite3 tool gets it: the bound values written in as literals.
QString WithLiterals(const StatStatement &statement)
{
    QString sql = JetToSqlite(statement.Sql);
    for (const QVariant &value : statement.Values) {
        const qsizetype at = sql.indexOf(QLatin1Char('?'));
        sql.replace(at, 1, QuotedStr(value.toString()));
    }
    return sql;
}

void RunSqlite3(const QString &tool, const QString &sql)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {DatabaseFilePath(), sql});
    process.waitForFinished(-1);
}

bool FillDatabase(int receipts)
{
    QSqlDatabase db = DatabaseConnection();
    if (!db.transaction())
        return false;
    QSqlQuery main(db);
    main.prepare(
        "insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, Deposit, DepositBig, Price, Days, "
        "Charge, CheckIn, CheckOut, Payee, Total, TotalBig, Remark) "
        "values (?, ?, ?, 100, '壹佰零拾零元零角零分', ?, 2, ?, ?, ?, ?, ?, "
        "'叁佰肆拾零元零角零分', '含早餐')");
    const QStringList payees{QStringLiteral("前台收银员"), QStringLiteral("张三"), QStringLiteral("Alice")};
    for (int i = 0; i < receipts; ++i) {
        const QDateTime issued = FirstReceipt.addSecs(qint64(i) * SecondsApart);
        const double price = 100 + (i % 7) * 20.5;
        main.addBindValue(QStringLiteral("A%1").arg(i + 1, 7, 10, QLatin1Char('0')));
        main.addBindValue(issued.toString(DateTimeFormat));
        main.addBindValue(QStringLiteral("%1%2").arg(QChar('A' + i % 5)).arg(100 + i % 40));
        main.addBindValue(price);
        main.addBindValue(price * 2);
        main.addBindValue(issued.toString(DateTimeFormat));
        main.addBindValue(issued.addDays(2).toString(DateTimeFormat));
        main.addBindValue(payees[i % payees.size()]);
        main.addBindValue(price * 2 + 100);
        if (!main.exec())
            return false;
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
    CloseDatabaseConnection();
    return 0;
}

// Every receipt in the receipt statistics grid, as the window shows it.
int Peak(const QString &folder)
{
    SetAppDir(folder);
    ReadConnection connection;
    QString error;
    StatResult result;
    if (!connection.Open(&error)
        || RunReceiptStatistics(StatConditions(), connection, &result, &error) != StatOutcome::Done) {
        std::fprintf(stderr, "could not run: %s\n", qPrintable(error));
        return 1;
    }
    StatTableModel model(ReceiptStatHeaders(), ReceiptStatColumnKinds());
    const int rows = result.Rows.RowCount();
    model.SetRows(std::move(result.Rows));
    QTableView view;
    SetupStatGrid(&view);
    view.setModel(&model);
    view.resize(868, 300);
    view.show();
    QApplication::processEvents();
    view.scrollToBottom();
    QApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d %.1f\n", rows, double(usage.ru_maxrss) / 1024.0);
    return 0;
}

// Every receipt listed by the receipt statistics window, from the click on 统计 until the
// grid has painted: the longest time the window's thread did not come back to its event
// loop, seen by a timer ticking every millisecond.
int Gap(const QString &folder)
{
    SetAppDir(folder);
    TfrmStatReceipt window;
    window.resize(884, 552);
    window.show();
    QApplication::processEvents();
    for (QCheckBox *check :
         {window.gbCondition->chkReceiptDate, window.gbCondition->chkReceiptNO, window.gbCondition->chkRoomNo,
          window.gbCondition->chkCheckIn, window.gbCondition->chkCheckOut, window.gbCondition->chkPayee})
        check->setChecked(false);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    bool finished = false;
    QObject::connect(&window, &TfrmStatBase::RunFinished, [&] { finished = true; });
    clock.start();
    ticker.start();
    if (!window.btnStatClick())
        return 1;
    while (!finished)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 500)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%d %.1f\n", window.ResultModel()->rowCount(), double(longest) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    if (argc == 3 && qstrcmp(argv[1], "--peak") == 0)
        return Peak(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--gap") == 0)
        return Gap(QString::fromLocal8Bit(argv[2]));
    const int receipts = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int repetitions = PairsAtLeast(argc > 2 ? std::max(1, atoi(argv[2])) : 9, receipts);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 tool is needed\n");
        return 1;
    }

    QTemporaryDir temporary;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    if (!QFileInfo::exists(folder + QStringLiteral("/Data/Data.db"))) {
        std::printf("filling %d receipts...\n", receipts);
        std::fflush(stdout);
        if (QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--fill"), folder, QString::number(receipts)})
            != 0)
            return 1;
    }
    SetAppDir(folder);

    ReadConnection connection;
    QString error;
    if (!connection.Open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    std::printf("%8s  %-44s median and minimum of %d interleaved pairs; ratios per pair\n", "receipts", "figure",
                repetitions);
    // Sales statistics over every receipt.
    const StatConditions all;
    int rooms = 0;
    const PairTimes sales = Warmed(
        repetitions,
        [&] {
            StatResult result;
            RunSalesStatistics(all, connection, &result, &error);
            StatTableModel model(SalesStatHeaders(), SalesStatColumnKinds());
            rooms = result.Rows.RowCount();
            model.SetRows(std::move(result.Rows));
        },
        [&] { RunSqlite3(tool, WithLiterals(SalesStatStatement(all))); });
    std::printf("sales statistics: %d receipts, %d rooms\n", receipts, rooms);
    PrintPairs(receipts, "sales_statistics", "sqlite3_tool_same_group_by", "ratio_sales_statistics_to_sqlite3",
               sales, "ms", "goal", 1.5);

    // Receipt statistics of one receipt-date range holding 100,000 receipts.
    StatConditions range;
    range.ByReceiptDate = true;
    range.Begin = FirstReceipt.date().addDays(1);
    const qint64 perDay = 86400 / SecondsApart;
    range.End = range.Begin.addDays(qMax<qint64>(0, qMin<qint64>(receipts, 100000) / perDay - 1));
    int listed = 0;
    const PairTimes list = Warmed(
        repetitions,
        [&] {
            StatResult result;
            RunReceiptStatistics(range, connection, &result, &error);
            StatTableModel model(ReceiptStatHeaders(), ReceiptStatColumnKinds());
            listed = result.Rows.RowCount();
            model.SetRows(std::move(result.Rows));
        },
        [&] { RunSqlite3(tool, WithLiterals(ReceiptStatStatement(range))); });
    std::printf("receipt statistics: %d receipts listed\n", listed);
    PrintPairs(receipts, "receipt_statistics_one_range", "sqlite3_tool_same_select",
               "ratio_receipt_statistics_to_sqlite3", list, "ms", "goal", 1.5);
    connection.Close();

    QProcess peak;
    peak.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), folder});
    peak.waitForFinished(-1);
    const QList<QByteArray> figures = peak.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 2) {
        const double megabytes = figures[1].toDouble();
        std::printf("peak_memory_receipt_statistics %s receipts listed: %.1f MB (goal < 300 MB): %s\n",
                    figures[0].constData(), megabytes, megabytes < 300 ? "met" : "NOT met");
    } else {
        std::printf("peak memory: the child failed\n");
    }

    QProcess gap;
    gap.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gap"), folder});
    gap.waitForFinished(-1);
    const QList<QByteArray> gaps = gap.readAllStandardOutput().trimmed().split(' ');
    if (gaps.size() == 2) {
        const double milliseconds = gaps[1].toDouble();
        std::printf("longest_window_gap_receipt_statistics %s receipts listed: %.1f ms (goal <= 50 ms): %s\n",
                    gaps[0].constData(), milliseconds, milliseconds <= 50 ? "met" : "NOT met");
    } else {
        std::printf("window gap: the child failed\n");
    }
    return 0;
}
