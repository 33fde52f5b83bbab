// Every export read back: the workbook's and the document's XML through libzip, the page
// through its table tags. Each must hold exactly the grid, header row included.
#include "common/PublishedFile.h"
#include "core/StringGridModel.h"
#include "receipts/ReceiptHistory.h"
#include "statistics/GridExport.h"
#include "statistics/XlsxExport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Table = QList<QStringList>;

// Rows of <row>/<tr> elements, cells of <c>/<tc>, texts of <t> (and <v> for numbers).
Table ReadXmlTable(const QByteArray &xml, const QString &rowTag, const QString &cellTag,
                   QStringList *numbers = nullptr)
{
    // Element names are compared without their prefix, so the document's w:tr, w:tc and w:t match
    // tr, tc and t. A cell's text joins every <t> and <v> run inside it. inCell keeps texts
    // outside cells out, and numbers collects only <v> texts.
    Table table;
    QXmlStreamReader reader(xml);
    QString cell;
    bool inCell = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == rowTag)
                table.append(QStringList());
            else if (reader.name() == cellTag) {
                inCell = true;
                cell.clear();
            } else if (inCell && (reader.name() == u"t" || reader.name() == u"v")) {
                const bool number = reader.name() == u"v";
                // readElementText moves past the element's end tag, so the loop carries on after
                // it.
                const QString text = reader.readElementText();
                cell += text;
                if (number && numbers)
                    numbers->append(text);
            }
        } else if (reader.isEndElement() && reader.name() == cellTag) {
            inCell = false;
            // A cell that ends before any row has started is dropped.
            if (!table.isEmpty())
                table.last().append(cell);
        }
    }
    return table;
}

QString Unescape(QString text)
{
    // &amp; is replaced last, so a written &amp;lt; comes back as &lt; and not as <.
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    return text.replace("&amp;", "&");
}

Table ReadHtmlTable(const QByteArray &html)
{
    Table table;
    // Non-greedy and dot-matches-newline, so each row and cell stops at its own end tag even
    // across lines. Rows match only a bare <tr>, while cells match both th and td with attributes.
    static const QRegularExpression row("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell("<t[hd][^>]*>(.*?)</t[hd]>",
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(html);
    for (auto rows = row.globalMatch(text); rows.hasNext();) {
        QStringList cells;
        const QString content = rows.next().captured(1);
        for (auto cells_ = cell.globalMatch(content); cells_.hasNext();)
            cells.append(Unescape(cells_.next().captured(1)));
        table.append(cells);
    }
    return table;
}

const QStringList Headers{"序号", "房号", "总额"};

// The header row and, when asked, three rows carrying markup characters, quotes, CJK text, blanks
// only and a negative amount.
Table Grid(bool withRows)
{
    Table table{Headers};
    if (withRows) {
        table.append({"1", "A<1>&\"2\"", "1234.50"});
        table.append({"2", "O'Brien 套房", "0.00"});
        table.append({"3", "  ", "-7.25"});
    }
    return table;
}

// A grid whose process is killed as the export reads the given row: the power button in the
// middle of a long list.
class KilledAtRow : public StringGridModel
{
public:
    KilledAtRow(const QStringList &headers, int row)
        : StringGridModel(headers)
        , FRow(row)
    {}
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Reading any row from FRow on kills the process at once, before the export can do
        // anything more; the rows before it read normally.
        if (role == Qt::DisplayRole && index.row() >= FRow)
            ::kill(::getpid(), SIGKILL);
        return StringGridModel::data(index, role);
    }

private:
    int FRow;
};

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

enum Format { Xlsx, Docx, Html };

// The sheet and the page get the title; the document export takes none.
bool Export(Format format, const QAbstractItemModel *model, const QString &path, QString *error)
{
    switch (format) {
    case Xlsx:
        return ExportModelToXlsx(model, path, "销量统计", error);
    case Docx:
        return ExportModelToDocx(model, path, error);
    case Html:
        return ExportModelToHtml(model, path, "销量统计", error);
    }
    return false;
}

Table ReadBack(Format format, const QString &path, QStringList *numbers)
{
    switch (format) {
    case Xlsx:
        // Only the sheet collects the <v> numbers.
        return ReadXmlTable(ReadZipMember(path, "xl/worksheets/sheet1.xml"), "row", "c", numbers);
    case Docx:
        return ReadXmlTable(ReadZipMember(path, "word/document.xml"), "tr", "tc");
    case Html: {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? ReadHtmlTable(file.readAll()) : Table();
    }
    }
    return {};
}
} // namespace

// Lets Format be used as a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Format)

class TestGridExport : public QObject
{
    Q_OBJECT

    // Where the records of unfinished exports go.
    TestAppDir FApp{TestAppDir::Empty};

private Q_SLOTS:
    void holdsExactlyTheGrid_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<bool>("withRows");
        for (const auto &[name, format] : {std::pair{"xlsx", Xlsx}, {"docx", Docx}, {"html", Html}}) {
            QTest::addRow("%s with rows", name) << format << true;
            QTest::addRow("%s header only", name) << format << false;
        }
    }

    void holdsExactlyTheGrid()
    {
        QFETCH(Format, format);
        QFETCH(bool, withRows);
        const Table grid = Grid(withRows);
        StringGridModel model(Headers);
        // Column 2 is marked as an amount, which the sheet writes as a number.
        model.SetColumnAlignment(2, Qt::AlignRight);
        model.SetColumnKind(2, ColumnKind::Amount);
        model.SetRows(grid.mid(1));

        QTemporaryDir folder;
        // A name with CJK characters and parentheses, with an extension that none of the formats
        // uses.
        const QString path = folder.filePath("销量统计(统计时间2026年12月13日).out");
        QString error;
        QVERIFY2(Export(format, &model, path, &error), qPrintable(error));
        // Nothing left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        QStringList numbers;
        Table back = ReadBack(format, path, &numbers);
        if (format == Xlsx) {
            // Amounts are numbers there; the sheet shows them with two decimals.
            for (int r = 1; r < back.size(); ++r)
                back[r][2] = QString::number(back[r][2].toDouble(), 'f', 2);
            // Every data row gives exactly one number cell, its amount.
            QCOMPARE(numbers.size(), grid.size() - 1);
        }
        QCOMPARE(back, grid);
    }

    void pageAndDocumentDetails()
    {
        // Seven columns of dates and amounts do not fit across an upright page.
        StringGridModel model(QStringList{"a", "b", "c", "d", "e", "f", "g"});
        // Columns 0 to 3 are dates, 4 to 6 amounts.
        for (int column = 0; column < 7; ++column)
            model.SetColumnKind(column, column < 4 ? ColumnKind::DateTime : ColumnKind::Amount);
        model.SetRows({{"2026-12-13 09:30:00", "2026-12-13 09:30:00", "2026-12-13 09:30:00",
                        "2026-12-13 09:30:00", "99999999999.99", "99999999999.99", "99999999999.99"}});
        QTemporaryDir folder;
        QString error;
        const QString docx = folder.filePath("wide.docx");
        QVERIFY(ExportModelToDocx(&model, docx, &error));
        const QByteArray document = ReadZipMember(docx, "word/document.xml");
        // The header row repeats on each page, the page is turned to landscape, the styles name an
        // east-Asian font, and the content type is the main document's.
        QVERIFY(document.contains("<w:tblHeader/>"));
        QVERIFY(document.contains("w:orient=\"landscape\""));
        QVERIFY(ReadZipMember(docx, "word/styles.xml").contains("w:eastAsia=\"宋体\""));
        QVERIFY(ReadZipMember(docx, "[Content_Types].xml").contains("wordprocessingml.document.main+xml"));

        const QString html = folder.filePath("page.html");
        QVERIFY(ExportModelToHtml(&model, html, "<title>", &error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        QVERIFY(page.contains("<meta charset=\"utf-8\">"));
        // The title is escaped inside the page's title element.
        QVERIFY(page.contains("<title>&lt;title&gt;</title>"));

        const QString xlsx = folder.filePath("sheet.xlsx");
        QVERIFY(ExportModelToXlsx(&model, xlsx, "sheet", &error));
        // The sheet freezes its first row.
        QVERIFY(ReadZipMember(xlsx, "xl/worksheets/sheet1.xml").contains("<pane ySplit=\"1\""));
    }

    // Dates and amounts never break inside a value: each column is at least as wide as its
    // widest text at the document's font size (figures of Tahoma are 0.55 em, a cell has the
    // margins its table declares each side), and the table stays within the page.
    void documentColumnsFitTheirContent_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("landscape");
        const int whole = int(ColumnKind::Whole);
        const int text = int(ColumnKind::Text);
        const int amount = int(ColumnKind::Amount);
        QTest::newRow("sales") << QStringList{"序号", "房号", "总额", "押金", "房费"}
                               << QList<int>{whole, text, amount, amount, amount}
                               << QStringList{"1", "8808", "99999999999.99", "0.00", "12.50"} << false;
        QList<int> historyKinds;
        // The history row takes its column kinds from the receipt history, so this check follows
        // that list's definition.
        for (int column = 0; column < ReceiptListColumnCount; ++column)
            historyKinds.append(int(ReceiptHistoryColumnKind(column)));
        QTest::newRow("history") << ReceiptHistoryHeaders() << historyKinds
                                 << QStringList{"1000000",
                                                "HT2612130000001",
                                                "2026-12-13 09:30:00",
                                                "8808",
                                                "2026-12-13 12:00:00",
                                                "2026-12-14 12:00:00",
                                                "99999999999.99",
                                                "99999999999.99",
                                                "99999999999.99",
                                                "99999999999.99",
                                                "365",
                                                "张三丰",
                                                "客人要求加床并提供早餐，次日延迟退房到下午两点"}
                                 << true;
    }

    void documentColumnsFitTheirContent()
    {
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, cells);
        QFETCH(bool, landscape);
        StringGridModel model(headers);
        for (int column = 0; column < kinds.size(); ++column)
            model.SetColumnKind(column, ColumnKind(kinds[column]));
        model.SetRows({cells, cells});
        QTemporaryDir folder;
        const QString path = folder.filePath("list.docx");
        QString error;
        QVERIFY2(ExportModelToDocx(&model, path, &error), qPrintable(error));
        const QByteArray document = ReadZipMember(path, "word/document.xml");
        QCOMPARE(document.contains("w:orient=\"landscape\""), landscape);
        // The first size in the styles is read, in half points; it must be at least 8 points.
        static const QRegularExpression size("<w:sz w:val=\"(\\d+)\"");
        const int halfPoints
            = size.match(QString::fromUtf8(ReadZipMember(path, "word/styles.xml"))).captured(1).toInt();
        QVERIFY(halfPoints >= 16);
        static const QRegularExpression gridColumn("<w:gridCol w:w=\"(\\d+)\"/>");
        QList<int> widths;
        for (auto found = gridColumn.globalMatch(QString::fromUtf8(document)); found.hasNext();)
            widths.append(found.next().captured(1).toInt());
        QCOMPARE(widths.size(), headers.size());
        static const QRegularExpression margin("<w:tblCellMar><w:left w:w=\"(\\d+)\"");
        const int cellMargin = margin.match(QString::fromUtf8(document)).captured(1).toInt();
        QVERIFY(cellMargin > 0);
        int table = 0;
        for (int column = 0; column < widths.size(); ++column) {
            table += widths[column];
            if (ColumnKind(kinds[column]) == ColumnKind::Text)
                continue;
            // Widths are in twentieths of a point, and half points × 10 are twentieths. For
            // example, 14 characters at 20 half points need 14 × 0.55 × 20 × 10 = 1540, plus both
            // cell margins.
            const double needed = cells[column].size() * 0.55 * halfPoints * 10 + 2 * cellMargin;
            QVERIFY2(widths[column] >= needed, qPrintable(headers[column]));
        }
        // The landscape or upright page width, less two margins of 720.
        QVERIFY2(table <= (landscape ? 16838 : 11906) - 2 * 720,
                 qPrintable(QString::number(table) + " at " + QString::number(halfPoints) + ": "
                            + QString::number(widths.size())));
    }

    void unwritableTarget_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("xlsx") << Xlsx;
        QTest::newRow("docx") << Docx;
        QTest::newRow("html") << Html;
    }

    void unwritableTarget()
    {
        QFETCH(Format, format);
        StringGridModel model(Headers);
        model.SetRows(Grid(true).mid(1));
        QString error;
        QVERIFY(!Export(format, &model, "/nonexistent-folder/list.out", &error));
        QVERIFY2(error.startsWith("无法写入文件“/nonexistent-folder/list.out”："), qPrintable(error));
        // Why, in the program's words rather than the system's English.
        const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
        // The reason after the closing quote and colon must contain Han characters.
        QVERIFY2(error.section("”：", 1).contains(chinese), qPrintable(error));

        QTemporaryDir folder;
        // Exporting to a name that is already a folder must fail.
        QVERIFY(QDir(folder.path()).mkdir("taken.out")); // a folder where the file should go
        error.clear();
        QVERIFY(!Export(format, &model, folder.filePath("taken.out"), &error));
        QVERIFY(error.contains("taken.out"));
        QVERIFY2(error.section("”：", 1).contains(chinese), qPrintable(error));
        // Neither the folder in the way nor any temporary has become a file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // An older file of that name stays whole when the new one cannot be written.
        const QString readOnlyFolder = folder.filePath("locked");
        QVERIFY(QDir(folder.path()).mkdir("locked"));
        QFile old(readOnlyFolder + "/list.out");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        // Read and execute only, so the folder cannot take a new entry.
        QFile::setPermissions(readOnlyFolder, QFile::ReadOwner | QFile::ExeOwner);
        const bool written = Export(format, &model, readOnlyFolder + "/list.out", &error);
        // Write permission is given back before the checks, so the temporary folder can be
        // removed.
        QFile::setPermissions(readOnlyFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Root ignores permission bits and could write anyway, so these checks run only for other
        // users.
        if (::geteuid() != 0) {
            QVERIFY(!written);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("older"));
        }
    }

    // The same three formats.
    void killedExportLeavesNothingAfterTheNextStart_data() { unwritableTarget_data(); }

    void killedExportLeavesNothingAfterTheNextStart()
    {
        QFETCH(Format, format);
        // Rows 0 and 1 are read normally; the first read of row 2 kills the process.
        KilledAtRow model(Headers, 2);
        model.SetRows(Grid(true).mid(1));
        QTemporaryDir folder;
        const QString path = folder.filePath("list.out");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();

        // The export runs in a forked child, so the kill ends only the child and the parent sees
        // what a crash leaves behind.
        const pid_t child = ::fork();
        if (child == 0) {
            QString error;
            Export(format, &model, path, &error);
            ::_exit(0); // not killed: the export never read the row
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // More than the older file must be there, or the clean-up below would prove nothing.
        QVERIFY2(Entries(folder.path()).size() > 1, "the export left no temporary: a test of nothing");

        RemoveUnfinishedTemporaries(); // as the program and piaofangctl do when they start
        // Only the older file remains, and its contents are unchanged.
        QCOMPARE(Entries(folder.path()), QStringList{"list.out"});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("older"));
    }
};

// Runs under QCoreApplication, since these exports need no widgets.
QTEST_GUILESS_MAIN(TestGridExport)
#include "tst_gridexport.moc"
