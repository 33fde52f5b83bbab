// The search for the next free receipt number when the running number lags a long run of
// stored numbers (reset by hand to "0000001", a database brought from another desk).
//
// Goal: the free number found in at most 5 ms at 10,000,000 stored receipts.
//
//   bench_free_number [receipts] [pairs] [folder]   (defaults: 1,000,000, 9, a folder in /tmp)
//
// The folder keeps the filled database for the next run with the same number of receipts.
// Every pair runs, on the same file, the program's FindFreeReceiptNumber (one walk along the
// index from the running number to the first gap) and one count of the stored numbers from
// the running number to the end of its width: the least work any search built on counts over
// the number range has to do, since neither SQLite's nor PostgreSQL's B-tree keeps counts of
// its subtrees, so a count walks every entry it counts. The per-pair ratios print as median
// and minimum.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "receipts/ReceiptNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The floor of a search on counts: a single count over the run.
qint64 CountFrom(const QString &running)
{
    QSqlQuery query;
    if (!GetQuery(query, QStringLiteral(" select count(*) from tb_ReceiptMain where ReceiptNO >= ? and ReceiptNO <= ? "),
                  {running, QString(running.size(), QLatin1Char('9'))})
        || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool Fill(int receipts)
{
    QDir().mkpath(AppDir() + QStringLiteral("Data"));
    QString error;
    if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), DatabaseFilePath(),
                                  &error)) {
        std::fprintf(stderr, "could not create the database: %s\n", qPrintable(error));
        return false;
    }
    sqlite3 *handle = nullptr;
    if (sqlite3_open(QFile::encodeName(DatabaseFilePath()).constData(), &handle) != SQLITE_OK)
        return false;
    // In number order, as a desk adds them: the index grows at its right edge.
    const QByteArray sql = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN; "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                           + QByteArray::number(receipts)
                           + ") insert into tb_ReceiptMain(ReceiptNO, ReceiptDate, CheckIn, CheckOut) "
                             "select printf('%07d', i), '2026-12-13 08:00:00', '2026-12-13 08:00:00', "
                             "'2026-12-14 08:00:00' from n; COMMIT;";
    char *message = nullptr;
    const bool ok = sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "could not fill the database: %s\n", message ? message : "");
    sqlite3_free(message);
    sqlite3_close(handle);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int receipts = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                    : QStringLiteral("/tmp/piaofang-bench-free-number-%1").arg(receipts);
    QDir().mkpath(folder);
    SetAppDir(folder);
    if (!QFileInfo::exists(DatabaseFilePath())) {
        std::printf("filling %s with %d numbers …\n", qPrintable(DatabaseFilePath()), receipts);
        std::fflush(stdout);
        const double fill = TimeMs([&] {
            if (!Fill(receipts))
                QFile::remove(DatabaseFilePath());
        });
        if (!QFileInfo::exists(DatabaseFilePath()))
            return 1;
        std::printf("filled in %.0f s\n", fill / 1000);
    }
    if (!TestConnection(3)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(DatabaseFilePath()));
        return 1;
    }

    // The running number is the first of the run: the free number is the one after its end.
    const QString running = QStringLiteral("0000001");
    const QString expected = QStringLiteral("%1").arg(receipts + 1, 7, 10, QLatin1Char('0'));
    const ReceiptNumberSettings settings{QString(), false, running};
    std::vector<double> found, counted, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        std::optional<FreeReceiptNumber> free;
        qint64 count = 0;
        found.push_back(TimeMs([&] { free = FindFreeReceiptNumber(settings, QDate::currentDate()); }));
        counted.push_back(TimeMs([&] { count = CountFrom(running); }));
        ratios.push_back(found.back() / counted.back());
        if (!free || free->ReceiptNO != expected || count != receipts) {
            std::fprintf(stderr, "wrong answer: %s / %lld, expected %s\n", free ? qPrintable(free->ReceiptNO) : "-",
                         count, qPrintable(expected));
            return 1;
        }
    }
    PrintFigure(receipts, "FindFreeReceiptNumber (walk to the gap), ms", found, "ms", "goal: <= 5 ms at 10,000,000");
    PrintFigure(receipts, "one count over the run (floor of counts), ms", counted, "ms", "goal: <= 5 ms");
    PrintFigure(receipts, "per-pair ratio walk / count", ratios, "x", "");
    CloseDatabaseConnection();
    return 0;
}
