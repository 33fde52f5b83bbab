// The search of the history at a hotel's ten years and more: 1,000,000 receipts with
// 2,000,000 guests on the local file. Goal: every search answered (read into the desk's
// list model) in at most 100 ms, whatever its kind: a number, a room, a Chinese name of
// one, two or three characters, a phone, an ID card, a plate, a single digit, no hit.
// For each kind the indexed search (A) and the plain scan with LIKE that the index
// replaces (B) run alternately on the same data (A B A B ..., 9 pairs by default); it
// prints the median and minimum of A against the goal and of the ratio A / B.
//
//   bench_search [receipts] [--repetitions n] [--folder dir] [--no-scan]
//
// --folder keeps the filled database there and reuses it on the next run; --no-scan times
// the searches alone (repetitions runs each), without the plain scan and its ratio.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/Database.h"
#include "dataaccess/DatabaseSchema.h"
#include "receipts/ReceiptListModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// The last four surnames are two characters long, so a name can reach four characters.
const QStringList Surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马",
                           "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许",
                           "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋",
                           "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "欧阳", "司马",
                           "上官", "诸葛"};
// Characters are drawn one at a time; the ones that appear more than once here are drawn more
// often.
const QString GivenCharacters = QStringLiteral(
    "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华文辉鑫宇浩然梓轩子涵欣怡思雨晨阳佳琪嘉俊博文"
    "志远建国立新海燕春梅玉兰金凤晓东德华振宇雅婷诗琪一鸣天佑若曦紫萱梦瑶宏伟国庆永红");
// Each character is one province; it becomes a plate's first character.
const QString Provinces = QStringLiteral("京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤青藏川宁琼");

// The first guest of the middle receipt, with that receipt's number and room; main writes these
// six to sample.txt in this order and reads them back in the same order.
struct Filled
{
    QString Number, Room, Name, Phone, IDCard, Plate;
};

// Uniform decimal digits kept as text, so leading zeros survive.
QString Digits(QRandomGenerator &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar('0' + random.bounded(10)));
    return text;
}

// On failure prints the statement and SQLite's message, then frees the message.
bool Exec(sqlite3 *handle, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, message);
    sqlite3_free(message);
    return false;
}

// The length is in UTF-8 bytes, not characters; SQLITE_TRANSIENT makes SQLite copy them, which is
// required because utf8 is destroyed when Bind returns.
void Bind(sqlite3_stmt *statement, int position, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Fills the receipts and their guests straight through SQLite, without the search index;
// the program makes that when it opens the file. Returns a sample receipt to search for.
bool Fill(const QString &file, int receipts, Filled *sample)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &handle) != SQLITE_OK)
        return false;
    // Dropping the search table leaves the file without its index, so the first open in main has
    // to build it. All the inserts run in one transaction.
    bool ok = Exec(handle, "drop table tb_ReceiptSearch") && Exec(handle, "BEGIN");
    sqlite3_stmt *main = nullptr;
    sqlite3_stmt *guest = nullptr;
    // Only the receipt number, date, room, check-in and check-out vary; every other column, and
    // each guest's address and VIP, is a constant.
    ok = ok
         && sqlite3_prepare_v2(handle,
                               "insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, Deposit, Price, "
                               "Days, Charge, CheckIn, CheckOut, Payee, Total, Remark) values (?, ?, ?, 100, "
                               "168, 2, 336, ?, ?, '前台', 436, '含早餐')",
                               -1, &main, nullptr)
                == SQLITE_OK
         && sqlite3_prepare_v2(handle,
                               "insert into tb_ReceiptDetail ([index], ReceiptNO, Name, Phone, IDCard, PlateNo, "
                               "Address, VIP) values (?, ?, ?, ?, ?, ?, '北京市东城区竹林路1号', '否')",
                               -1, &guest, nullptr)
                == SQLITE_OK;
    // A fixed seed makes the same count produce the same rows and the same sample on every run.
    QRandomGenerator random(20261214);
    // Receipts are 400 s apart, so 1,000,000 of them span 400,000,000 s, about twelve and a half
    // years.
    const QDateTime start(QDate(2012, 1, 1), QTime(8, 0));
    for (int i = 0; ok && i < receipts; ++i) {
        // SJ plus eight digits, unique per receipt: i = 0 gives SJ00000001.
        const QString number = QStringLiteral("SJ%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        const QDateTime issued = start.addSecs(qint64(i) * 400);
        // A letter from A to F and a number from 101 to 600, e.g. C347.
        const QString room = QStringLiteral("%1%2").arg(QChar('A' + random.bounded(6))).arg(101 + random.bounded(500));
        Bind(main, 1, number);
        // The receipt date and check-in are the same text; check-out is two days later.
        Bind(main, 2, issued.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Bind(main, 3, room);
        Bind(main, 4, issued.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Bind(main, 5, issued.addDays(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Reset after each step so the statement can run again; the bindings stay until they are
        // bound anew.
        ok = sqlite3_step(main) == SQLITE_DONE;
        sqlite3_reset(main);
        // Two guests per receipt, index 1 and 2.
        for (int row = 1; ok && row <= 2; ++row) {
            // A surname plus one or two given characters (bounded(1, 3) yields 1 or 2), so names
            // have two to four characters.
            QString name = Surnames.at(random.bounded(int(Surnames.size())));
            for (int given = random.bounded(1, 3); given > 0; --given)
                name.append(GivenCharacters.at(random.bounded(int(GivenCharacters.size()))));
            // Eleven digits: 1, then 3 to 9, then nine more.
            const QString phone = QStringLiteral("1") + QChar('3' + random.bounded(7)) + Digits(random, 9);
            // Six digits, a year from 1950 to 2009, a month 01 to 12, a day 01 to 28 and three
            // digits; the last character is X with odds 1 in 11, otherwise a digit, giving 18
            // characters.
            QString idCard = Digits(random, 6) + QString::number(1950 + random.bounded(60))
                             + QStringLiteral("%1%2").arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                   .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                             + Digits(random, 3);
            idCard.append(random.bounded(11) == 10 ? QStringLiteral("X") : Digits(random, 1));
            // A province, a letter, then five characters, each a letter with odds 1 in 4 and
            // otherwise a digit: 7 in all.
            QString plate = Provinces.at(random.bounded(int(Provinces.size())));
            plate.append(QChar('A' + random.bounded(26)));
            for (int k = 0; k < 5; ++k)
                plate.append(random.bounded(4) == 0 ? QChar('A' + random.bounded(26)) : QChar('0' + random.bounded(10)));
            sqlite3_bind_int(guest, 1, row);
            Bind(guest, 2, number);
            Bind(guest, 3, name);
            Bind(guest, 4, phone);
            Bind(guest, 5, idCard);
            Bind(guest, 6, plate);
            ok = sqlite3_step(guest) == SQLITE_DONE;
            sqlite3_reset(guest);
            // With 1,000,000 receipts this is receipt index 500000, number SJ00500001; with one
            // receipt it is receipt 0.
            if (i == receipts / 2 && row == 1)
                *sample = {number, room, name, phone, idCard, plate};
        }
    }
    // The statements are finalized before COMMIT and close. COMMIT runs only if everything
    // succeeded; closing a handle with its transaction still open rolls the transaction back.
    sqlite3_finalize(main);
    sqlite3_finalize(guest);
    ok = ok && Exec(handle, "COMMIT");
    sqlite3_close(handle);
    return ok;
}

// The plain way: every receipt's texts compared with LIKE, newest first, as many as listed.
double NaiveScan(const QString &text)
{
    // Backslash is doubled first, then % and _ are escaped, so the text matches literally; doing
    // it the other way round would double the new backslashes. For example, zzqq%_xx becomes
    // %zzqq\%\_xx%.
    const QString pattern = QStringLiteral("%") + QString(text).replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
                                                      .replace(QStringLiteral("%"), QStringLiteral("\\%"))
                                                      .replace(QStringLiteral("_"), QStringLiteral("\\_"))
                            + QStringLiteral("%");
    // Rows are counted only to force SQLite to produce all of them; the count is not used.
    return TimeMs([&] {
        const std::unique_ptr<RowReader> rows = ReadRows(
            QStringLiteral(
                " select m.ReceiptNO from tb_ReceiptMain m where m.ReceiptNO like ? escape '\\' "
                " or m.RoomNo like ? escape '\\' or exists (select 1 from tb_ReceiptDetail d "
                " where d.ReceiptNO = m.ReceiptNO and (d.Name like ? escape '\\' or d.Phone like ? escape '\\' "
                " or d.IDCard like ? escape '\\' or d.PlateNo like ? escape '\\')) order by m.ID desc limit %1")
                .arg(ReceiptSearchLimit),
            {pattern, pattern, pattern, pattern, pattern, pattern});
        int count = 0;
        while (rows && rows->Next())
            ++count;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int receipts = 1000000;
    int repetitions = 9;
    QString folder;
    bool scan = true;
    // Any argument that is not an option is taken as the receipt count; a non-number becomes 1.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-scan") == 0) {
            scan = false;
            continue;
        }
        if (qstrcmp(argv[i], "--repetitions") == 0 && i + 1 < argc)
            repetitions = std::max(1, atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else
            receipts = std::max(1, atoi(argv[i]));
    }
    // Always created, but used only when --folder is absent; it is deleted when main returns.
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    // DatabaseFilePath resolves under this folder, and the Data subfolder must exist before the
    // file is made.
    SetAppDir(folder);
    QDir().mkpath(folder + QStringLiteral("/Data"));
    const QString samplePath = folder + QStringLiteral("/sample.txt");
    Filled sample;
    // An existing file is reused as it is, so the receipt count is then ignored and the sample
    // comes from sample.txt. A sample.txt without exactly six lines leaves the sample at its
    // default.
    if (!QFileInfo::exists(DatabaseFilePath())) {
        QString error;
        QElapsedTimer fill;
        fill.start();
        if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), DatabaseFilePath(),
                                      &error)
            || !Fill(DatabaseFilePath(), receipts, &sample)) {
            std::fprintf(stderr, "could not fill the database: %s\n", qPrintable(error));
            return 1;
        }
        QFile out(samplePath);
        if (out.open(QIODevice::WriteOnly))
            out.write(QStringList{sample.Number, sample.Room, sample.Name, sample.Phone, sample.IDCard, sample.Plate}
                          .join('\n')
                          .toUtf8());
        // Two guests per receipt, as Fill writes them.
        std::printf("filled %d receipts with %d guests in %.1f s\n", receipts, receipts * 2,
                    double(fill.elapsed()) / 1000.0);
    } else {
        QFile in(samplePath);
        if (in.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
            if (lines.size() == 6)
                sample = {lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]};
        }
    }
    // The first open of a file made before the search builds its index.
    QElapsedTimer build;
    build.start();
    // The timer covers the first open, including any index build it does.
    if (!TestConnection(600)) {
        std::fprintf(stderr, "could not open the database\n");
        return 1;
    }
    std::printf("first open (search index built if missing): %.1f s\n", double(build.elapsed()) / 1000.0);

    // For a two-character surname this is the surname alone.
    const QString twoCharacters = sample.Name.left(2);
    // The room and plate are lowered to test case-insensitive matching. A two-character name gets
    // its first character appended so the three-character case always has three.
    const struct
    {
        const char *Kind;
        QString Text;
    } searches[] = {
        {"receipt number", sample.Number},
        {"room", sample.Room.toLower()},
        {"name, 1 character (common surname)", QStringLiteral("王")},
        {"name, 1 character, no hit", QStringLiteral("龘")},
        {"name, 2 characters", twoCharacters},
        {"name, 2 characters, no hit", QStringLiteral("伟王")},
        {"name, 3+ characters", sample.Name.size() >= 3 ? sample.Name : sample.Name + sample.Name.left(1)},
        {"phone", sample.Phone},
        {"phone, 4 digits", sample.Phone.right(4)},
        {"ID card", sample.IDCard},
        {"plate, lower case", sample.Plate.toLower()},
        {"one digit", QStringLiteral("7")},
        {"no hit, 8 characters", QStringLiteral("zzqq%_xx")},
    };
    std::printf("goal: each search <= 100 ms (A: indexed search into the list model; B: plain LIKE scan)\n");
    for (const auto &search : searches) {
        std::vector<double> indexed;
        std::vector<double> ratios;
        int found = 0;
        // A fresh model each time so every load starts empty; found keeps the last run's count.
        // Each indexed run is followed by its scan, giving alternating pairs.
        for (int i = 0; i < repetitions; ++i) {
            ReceiptListModel model;
            const double a = TimeMs([&] { LoadReceiptSearch(search.Text, &model); });
            found = model.rowCount();
            indexed.push_back(a);
            if (scan)
                ratios.push_back(a / NaiveScan(search.Text));
        }
        // The goal is judged on the median of A, not on its minimum.
        const Stats time = Of(indexed);
        std::printf("%-36s %-22s found %4d  A median %8.2f ms  min %8.2f ms  %s", search.Kind,
                    qPrintable(QStringLiteral("\"%1\"").arg(search.Text)), found, time.Median, time.Minimum,
                    time.Median <= 100 ? "meets goal" : "MISSES GOAL");
        if (scan) {
            const Stats ratio = Of(ratios);
            std::printf("  A/B median %.4f  min %.4f", ratio.Median, ratio.Minimum);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    // The connection is closed before the temporary folder is removed.
    CloseDatabaseConnection();
    return 0;
}
