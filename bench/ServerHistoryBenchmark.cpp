// The receipt history read from a shared PostgreSQL server, against psql running the same
// SELECT to /dev/null. Goal: the list at most 2x psql. The two sides interleave (A B A B
// ..., at least nine pairs, five from 10,000,000 receipts) on the same data; medians and
// minimums of each side and of the per-pair ratios are printed, and the time the move of the
// filled database to the server took (piaofangctl migrate --to-server's core).
//
//   bench_server_history [receipts ...] [--repetitions n]   (default: 100000)
//
// The server is the one of PIAOFANG_TEST_PG* when set, else a throw-away one started with
// scripts/test-server and stopped at the end. Each size gets a database of its own, filled
// by bench_history --fill and moved to the server, and dropped afterwards.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ServerDatabase.h"
#include "maintenance/ServerMigration.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ui/ReceiptHistoryView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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
    void Load()
    {
        View.LoadReceiptList();
        QApplication::processEvents();
        View.repaint();
    }
};

// The server of the run: PIAOFANG_TEST_PG*, or one started here (its folder in *started).
std::optional<ServerSettings> Server(QString *started)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("PIAOFANG_TEST_PGPORT"))) {
        QProcess script;
        script.start(QStringLiteral(PIAOFANG_SOURCE_DIR "/scripts/test-server"), {QStringLiteral("start")});
        script.waitForFinished(120000);
        if (script.exitCode() != 0) {
            std::fprintf(stderr, "could not start a server: %s\n", script.readAllStandardError().constData());
            return std::nullopt;
        }
        // "export NAME=value" lines
        for (const QByteArray &line : script.readAllStandardOutput().split('\n')) {
            const QByteArray assignment = line.mid(line.indexOf(' ') + 1);
            const qsizetype equals = assignment.indexOf('=');
            if (line.startsWith("export ") && equals > 0)
                environment.insert(QString::fromLocal8Bit(assignment.left(equals)),
                                   QString::fromLocal8Bit(assignment.mid(equals + 1)));
        }
        *started = environment.value(QStringLiteral("PIAOFANG_TEST_PGDIR"));
    }
    ServerSettings server;
    server.Host = environment.value(QStringLiteral("PIAOFANG_TEST_PGHOST"));
    server.Port = environment.value(QStringLiteral("PIAOFANG_TEST_PGPORT")).toInt();
    server.User = environment.value(QStringLiteral("PIAOFANG_TEST_PGUSER"));
    server.Password = environment.value(QStringLiteral("PIAOFANG_TEST_PGPASSWORD"));
    server.SslMode = QStringLiteral("disable");
    server.Database = QStringLiteral("postgres");
    return server;
}

bool RunOnServer(const ServerSettings &server, const QString &sql)
{
    const QString name = QStringLiteral("bench-admin");
    bool done = false;
    {
        QSqlDatabase db = OpenServerConnection(server, name);
        done = db.isOpen() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

int Measure(const ServerSettings &account, int receipts, int repetitions)
{
    QTemporaryDir appDir;
    QProcess fill;
    fill.start(QStringLiteral(BENCH_HISTORY),
               {QStringLiteral("--fill"), appDir.path(), QString::number(receipts)});
    fill.waitForFinished(-1);
    const QString file = appDir.filePath(QStringLiteral("Data/Data.db"));
    if (fill.exitCode() != 0 || !QFileInfo::exists(file)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }
    SetAppDir(appDir.path());

    ServerSettings server = account;
    server.Database = QStringLiteral("piaofang_bench_") + QUuid::createUuid().toString(QUuid::Id128);
    if (!RunOnServer(account, QStringLiteral("create database ") + server.Database)) {
        std::fprintf(stderr, "could not create the database on the server\n");
        return 1;
    }
    const auto drop = qScopeGuard([&] {
        CloseDatabaseConnection();
        RunOnServer(account, QStringLiteral("drop database if exists %1 with (force)").arg(server.Database));
    });
    MigrationOutcome moved;
    const double migrateMs
        = TimeMs([&] { moved = MigrateToServer(file, ReadSetting(Settings::ReceiptNOBeginNum), server); });
    if (!moved.Ok) {
        std::fprintf(stderr, "the move to the server failed: %s\n", qPrintable(moved.Reason));
        return 1;
    }
    PrintFigure(receipts, "migrate_to_server (once)", {migrateMs}, "ms", "");

    UseServerDatabase(server);
    if (!TestConnection(3)) {
        std::fprintf(stderr, "could not connect to the server\n");
        return 1;
    }
    SetCurrentUser({QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("管理员")});
    const QString statement
        = JetToPostgres(ReceiptListStatement(ReceiptListFilter::All, QDate::currentDate()));
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty()) {
        std::fprintf(stderr, "psql is not installed\n");
        return 1;
    }
    QProcessEnvironment psqlEnvironment = QProcessEnvironment::systemEnvironment();
    psqlEnvironment.insert(QStringLiteral("PGPASSWORD"), server.Password); // the child's only
    psqlEnvironment.insert(QStringLiteral("PGSSLMODE"), server.SslMode);
    const QStringList psqlArguments{QStringLiteral("--no-psqlrc"),
                                    QStringLiteral("--quiet"),
                                    QStringLiteral("--no-align"),
                                    QStringLiteral("--host=") + server.Host,
                                    QStringLiteral("--port=%1").arg(server.Port),
                                    QStringLiteral("--username=") + server.User,
                                    QStringLiteral("--dbname=") + server.Database,
                                    QStringLiteral("--command=") + statement};

    ShownList list;
    list.Load(); // warm: the server's cache holds the rows, as it does for psql below
    if (list.View.HistoryModel->rowCount() != receipts) {
        std::fprintf(stderr, "the list holds %d rows, expected %d\n", list.View.HistoryModel->rowCount(),
                     receipts);
        return 1;
    }
    const PairTimes times = Interleave(
        repetitions, [&] { return TimeMs([&] { list.Load(); }); },
        [&] {
            return TimeMs([&] {
                QProcess process;
                process.setProcessEnvironment(psqlEnvironment);
                process.setStandardOutputFile(QProcess::nullDevice());
                process.start(psql, psqlArguments);
                process.waitForFinished(-1);
            });
        });
    PrintPairs(receipts, "server_list_load_shown", "psql_same_select_to_dev_null", "ratio_list_load_to_psql", times,
               "ms", "goal", 2);
    UseServerDatabase(std::nullopt);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchArguments arguments = ReadBenchArguments(argc, argv, {100000}, 9);
    const std::vector<int> &sizes = arguments.Sizes;
    const int repetitions = arguments.Repetitions;
    QString started;
    const std::optional<ServerSettings> server = Server(&started);
    if (!server)
        return 1;
    const auto stop = qScopeGuard([&] {
        if (!started.isEmpty())
            QProcess::execute(QStringLiteral(PIAOFANG_SOURCE_DIR "/scripts/test-server"),
                              {QStringLiteral("stop"), started});
    });
    std::printf("%8s  %-44s %s\n", "receipts", "figure",
                "median and minimum of interleaved runs; ratios per pair (A B A B ...)");
    for (const int receipts : sizes) {
        if (Measure(*server, receipts, PairsAtLeast(repetitions, receipts)) != 0)
            return 1;
    }
    return 0;
}
