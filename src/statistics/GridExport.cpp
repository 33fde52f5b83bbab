/*
 * Writes the header and rows of a table model to a Word document (a zip package made with libzip)
 * or to an HTML page. Each writer first writes into PublishedFile's temporary path and calls
 * Publish only after everything has succeeded, so a failure leaves any existing target as it was.
 * For the Word document, LayOutTable measures the columns through ContentWidths and picks the
 * orientation, font size and widths. The document body then streams to a second temporary file in
 * 1 MiB chunks, and libzip reads that file when the package is closed. Failures are reported
 * through CannotWriteFile into *error when a pointer is given.
 */
#include "GridExport.h"

#include "common/PublishedFile.h"
#include "core/ColumnKind.h"
#include "core/ColumnWidthCandidates.h"
#include "core/FileProblems.h"
#include "localisation/LanguageHelper.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Text as XML or HTML character data and attribute values.
void AppendEscaped(QByteArray &out, const QString &text)
{
    // Works on UTF-8 bytes; every byte of a multi-byte sequence is 0x80 or above, so none of them
    // matches the cases below.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Control characters other than tab and line breaks are not allowed in XML.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break;
            out += c;
        }
    }
}

QString Cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

QString Header(const QAbstractItemModel *model, int column)
{
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool IsRightAligned(const QAbstractItemModel *model, int column)
{
    // With no rows there is no cell to ask, so the column is treated as left-aligned. Otherwise
    // row 0 alone decides for the whole column.
    if (model->rowCount() == 0)
        return false;
    const QVariant alignment = model->index(0, column).data(Qt::TextAlignmentRole);
    return alignment.isValid() && (alignment.value<Qt::Alignment>() & Qt::AlignRight);
}

// The four fixed parts of the package: content types, the package relationship to
// word/document.xml, and the document's relationship to styles.xml.
const char ContentTypes[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
      R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
      R"(</Types>)";

const char PackageRelationships[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
      R"(</Relationships>)";

const char DocumentRelationships[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";

// Song for the Chinese characters, Tahoma for the rest, in half points.
QByteArray Styles(int halfPoints)
{
    // A size in half points: the default of 21 is 10.5 pt. It is written to both sz and szCs so
    // that complex-script text uses the same size.
    const QByteArray size = QByteArray::number(halfPoints);
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n"
           R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
           R"(<w:docDefaults><w:rPrDefault><w:rPr>)"
           R"(<w:rFonts w:ascii="Tahoma" w:hAnsi="Tahoma" w:eastAsia="宋体" w:cs="Tahoma"/>)"
           R"(<w:sz w:val=")"
           + size + R"("/><w:szCs w:val=")" + size
           + R"("/><w:lang w:val="en-US" w:eastAsia="zh-CN"/>)"
             R"(</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)"
             R"(</w:styles>)";
}

// Left and right margin of every cell of a table, in twips (0.04 inch).
constexpr int CellSideMargin = 57;

// A rough width in half-width letters: Chinese characters take about two.
double LetterWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x2E80 ? 1.0 : 2.0;
    return width;
}

// The widest text of each column in half-width letters, header (bold) included: every cell
// of a list of moderate length, the candidates a long list gathered as it was read, or else
// its first and last rows.
std::vector<double> ContentWidths(const QAbstractItemModel *model)
{
    constexpr int MeasureEveryCellUpTo = 20000;
    constexpr int SampledRows = 2000;
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    // Steps through any chain of proxies down to the source model, where gathered candidates would
    // live.
    const QAbstractItemModel *bottom = model;
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(bottom))
        bottom = proxy->sourceModel();
    const auto *gathered = dynamic_cast<const ColumnWidthCandidates *>(bottom);
    // The candidates are ignored unless the source has exactly the shape of the model being
    // exported; a filter that hides rows changes rowCount and disables them.
    if (gathered != nullptr && (bottom->rowCount() != rows || bottom->columnCount() != columns))
        gathered = nullptr;
    // Every column starts at one letter, so an empty column still gets some width. qMax keeps a
    // negative column count from becoming a huge size_t.
    std::vector<double> widths(size_t(qMax(columns, 0)), 1.0);
    for (int column = 0; column < columns; ++column) {
        double &widest = widths[size_t(column)];
        // The header counts 10 % wider because it is set in bold.
        widest = qMax(widest, LetterWidth(Header(model, column)) * 1.1);
        auto measure = [&](int row) {
            widest = qMax(widest, LetterWidth(Cell(model, row, column)));
        };
        if (rows <= MeasureEveryCellUpTo) {
            for (int row = 0; row < rows; ++row)
                measure(row);
            continue;
        }
        if (gathered != nullptr)
            for (const QString &text : gathered->WidestTexts(column))
                widest = qMax(widest, LetterWidth(text));
        // Long lists measure the first and last 2000 rows: with 30000 rows, that is rows 0–1999
        // and 28000–29999. Since rows is above 20000, the two ranges never overlap.
        for (int row = 0; row < SampledRows; ++row) {
            measure(row);
            measure(rows - 1 - row);
        }
    }
    return widths;
}

// Column widths and page of a table in a document: each column as wide as its widest
// text, so dates and amounts never break inside a value; landscape when the table does
// not fit upright; when it does not fit across either, a smaller font (down to 8 points),
// and only then text columns narrower, wrapping their texts.
struct DocxLayout
{
    bool Landscape = false;
    // Starts at 21 half points (10.5 pt) and upright; Widths holds one entry per model column.
    int HalfPoints = 21;
    std::vector<int> Widths; // twips
};

DocxLayout LayOutTable(const QAbstractItemModel *model, int uprightWidth, int landscapeWidth)
{
    // Tahoma's figures take 0.55 em; a cell has its margins (CellSideMargin each side) and
    // a little room to spare.
    constexpr double LetterPerHalfPoint = 0.56 * 10;
    // Twice the cell's side margin plus 30 twips to spare: 144.
    constexpr int CellMargin = 2 * CellSideMargin + 30;
    const std::vector<double> letters = ContentWidths(model);
    const int columns = int(letters.size());
    auto widths = [&](int halfPoints) {
        std::vector<int> twips;
        for (const double width : letters)
            twips.push_back(int(std::ceil(width * LetterPerHalfPoint * halfPoints)) + CellMargin);
        return twips;
    };
    auto total = [](const std::vector<int> &twips) {
        long long sum = 0;
        for (const int width : twips)
            sum += width;
        return sum;
    };
    DocxLayout layout;
    layout.Widths = widths(layout.HalfPoints);
    // Fits upright at 10.5 pt: nothing else changes.
    if (total(layout.Widths) <= uprightWidth)
        return layout;
    layout.Landscape = true;
    // Landscape, with the font shrinking one half point at a time down to 16 (8 pt); the first
    // size that fits wins.
    for (int halfPoints = 21; halfPoints >= 16; --halfPoints) {
        layout.HalfPoints = halfPoints;
        layout.Widths = widths(halfPoints);
        if (total(layout.Widths) <= landscapeWidth)
            return layout;
    }
    // Text columns share what the others leave, in proportion to their texts, none narrower
    // than a word; one that would be is held there and the rest share again.
    constexpr int NarrowestText = CellMargin + 200;
    std::vector<bool> shrinks(size_t(columns), false);
    for (int column = 0; column < columns; ++column)
        shrinks[size_t(column)] = ColumnKindOf(model, column) == ColumnKind::Text;
    // Shares are always taken from the widths at 16 half points, not from widths already shrunk in
    // an earlier round.
    const std::vector<int> natural = layout.Widths;
    // Each round either holds at least one more column at its minimum or sets the final widths and
    // leaves, so there can be at most one round per column.
    for (int round = 0; round < columns; ++round) {
        long long fixed = 0;
        long long shrinkable = 0;
        for (int column = 0; column < columns; ++column)
            (shrinks[size_t(column)] ? shrinkable : fixed) += layout.Widths[size_t(column)];
        // With nothing left to shrink, or with the fixed columns alone filling the page, the table
        // stays wider than the page.
        if (shrinkable == 0 || fixed >= landscapeWidth)
            break;
        // Example: 15398 across, fixed 10000, shrinkable 8000 gives a factor of 0.675. A column of
        // 600 then gets 405, while one of 400 would get 270 and is held at 344; the next round
        // counts that column as fixed and shares again.
        const double factor = double(landscapeWidth - fixed) / double(shrinkable);
        bool held = false;
        for (int column = 0; column < columns; ++column) {
            if (!shrinks[size_t(column)])
                continue;
            const int width = int(natural[size_t(column)] * factor);
            if (width < NarrowestText) {
                layout.Widths[size_t(column)] = NarrowestText;
                shrinks[size_t(column)] = false;
                held = true;
            }
        }
        if (held)
            continue;
        for (int column = 0; column < columns; ++column)
            if (shrinks[size_t(column)])
                layout.Widths[size_t(column)] = int(natural[size_t(column)] * factor);
        break;
    }
    return layout;
}

bool AddMember(zip_t *archive, const char *name, const QByteArray &content)
{
    // libzip copies nothing until zip_close: the text must live until then, hence static data
    // or a buffer it frees itself.
    void *copy = std::malloc(std::size_t(qMax<qsizetype>(content.size(), 1)));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, content.constData(), std::size_t(content.size()));
    zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(content.size()), 1);
    if (source == nullptr) {
        std::free(copy);
        return false;
    }
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // zip_source_free releases the source together with the buffer it owns.
        zip_source_free(source);
        return false;
    }
    return true;
}

void AppendDocxCell(QByteArray &out, const QString &text, int width, bool bold, bool right, bool noWrap)
{
    // dxa widths are in twips. noWrap keeps values such as dates and amounts on one line, and
    // xml:space="preserve" keeps leading and trailing spaces.
    out += "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(width) + "\" w:type=\"dxa\"/>";
    if (noWrap)
        out += "<w:noWrap/>";
    out += "<w:vAlign w:val=\"center\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"";
    out += right ? "right" : "center";
    out += "\"/></w:pPr><w:r>";
    if (bold)
        out += "<w:rPr><w:b/></w:rPr>";
    out += "<w:t xml:space=\"preserve\">";
    AppendEscaped(out, text);
    out += "</w:t></w:r></w:p></w:tc>";
}
} // namespace

QString CannotWriteFile(const QString &path, const QString &reason)
{
    // Both the frame and the reason are translated, and the path is shown with the platform's
    // separators.
    return TranslateText(QStringLiteral("无法写入文件“%1”：%2"))
        .arg(QDir::toNativeSeparators(path), TranslateText(reason));
}

bool ExportModelToDocx(const QAbstractItemModel *model, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = CannotWriteFile(path, reason);
        return false;
    };
    // Checked first so that a missing folder gets its own message instead of a generic write
    // problem.
    if (!QFileInfo(path).absoluteDir().exists())
        return fail(QStringLiteral("文件夹不存在"));

    const int columns = model->columnCount();
    const int rows = model->rowCount();
    PublishedFile package(path, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
    // Made now so that a folder that cannot take the file is told before the list is measured
    // and written.
    if (package.Create() != 0)
        return fail(WriteProblemText(path));

    const int margin = 720;
    // A4 is 11906 × 16838 twips; with 720-twip (half-inch) margins on both sides that leaves 10466
    // upright and 15398 in landscape.
    const DocxLayout layout = LayOutTable(model, 11906 - 2 * margin, 16838 - 2 * margin);
    const bool landscape = layout.Landscape;
    const int pageWidth = landscape ? 16838 : 11906;
    const int pageHeight = landscape ? 11906 : 16838;
    int tableWidth = 0;
    for (const int width : layout.Widths)
        tableWidth += width;
    QList<bool> noWrap;
    // Only text columns may wrap, which matches the columns LayOutTable is allowed to shrink.
    for (int column = 0; column < columns; ++column)
        noWrap.append(ColumnKindOf(model, column) != ColumnKind::Text);
    // The body goes to a file first: a list of a million receipts is too big to hold twice.
    // It is a temporary beside the document's, never published, so a kill leaves it to the
    // same cleanup.
    PublishedFile bodyFile(path + QStringLiteral(".xml"), PublishedFileMode{0600}, ExistingTarget::Keep);
    const QString bodyPath = bodyFile.TemporaryPath();
    {
        QFile body(bodyPath);
        // Create makes the temporary first, and the QFile then truncates whatever is there.
        if (bodyFile.Create() != 0 || !body.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(WriteProblemText(path));
        QByteArray out;
        out.reserve(1 << 20);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:document "
               "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
        // Fixed table layout makes Word keep the computed widths instead of refitting the columns
        // to their content.
        out += "<w:tbl><w:tblPr><w:tblW w:w=\"" + QByteArray::number(tableWidth)
               + "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblBorders>";
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            out += QByteArray("<w:") + side
                   + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>";
        out += "</w:tblBorders><w:tblCellMar><w:left w:w=\"" + QByteArray::number(CellSideMargin)
               + "\" w:type=\"dxa\"/><w:right w:w=\"" + QByteArray::number(CellSideMargin)
               + "\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
        for (int column = 0; column < columns; ++column)
            out += "<w:gridCol w:w=\"" + QByteArray::number(layout.Widths[size_t(column)]) + "\"/>";
        // tblHeader repeats the header row at the top of every page. Header cells are bold,
        // centred and allowed to wrap.
        out += "</w:tblGrid><w:tr><w:trPr><w:tblHeader/></w:trPr>";
        for (int column = 0; column < columns; ++column)
            AppendDocxCell(out, Header(model, column), layout.Widths[size_t(column)], true, false, false);
        out += "</w:tr>";
        // Alignment is looked up once per column rather than once per cell.
        QList<bool> right;
        for (int column = 0; column < columns; ++column)
            right.append(IsRightAligned(model, column));
        for (int row = 0; row < rows; ++row) {
            out += "<w:tr>";
            for (int column = 0; column < columns; ++column)
                AppendDocxCell(out, Cell(model, row, column), layout.Widths[size_t(column)], false,
                               right[column], noWrap[column]);
            out += "</w:tr>";
            // Once the buffer passes 1 MiB it is written out and cleared, so memory stays near one
            // chunk however long the list is.
            if (out.size() > (1 << 20)) {
                if (body.write(out) != out.size())
                    return fail(WriteProblemText(path));
                out.clear();
            }
        }
        // The page size and orientation come from the layout, and the four margins are the same
        // 720 twips the layout was computed with.
        out += "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"" + QByteArray::number(pageWidth) + "\" w:h=\""
               + QByteArray::number(pageHeight) + "\"" + (landscape ? " w:orient=\"landscape\"" : "")
               + "/><w:pgMar w:top=\"" + QByteArray::number(margin) + "\" w:right=\""
               + QByteArray::number(margin) + "\" w:bottom=\"" + QByteArray::number(margin) + "\" w:left=\""
               + QByteArray::number(margin)
               + "\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
        // The flush, and the close at the end of this block, complete the body file before libzip
        // opens it.
        if (body.write(out) != out.size() || !body.flush())
            return fail(WriteProblemText(path));
    }

    int zipError = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(package.TemporaryPath()).constData(), ZIP_TRUNCATE, &zipError);
    if (archive == nullptr) {
        zip_error_t description;
        // zip_open only gives an error code, which is turned into text through a zip_error_t.
        zip_error_init_with_code(&description, zipError);
        const QString message = QString::fromUtf8(zip_error_strerror(&description));
        zip_error_fini(&description);
        return fail(message);
    }
    const QByteArray nativeBody = QFile::encodeName(bodyPath);
    // Offset 0 and length -1 take the whole body file; libzip reads it only when the archive is
    // closed.
    zip_source_t *body = zip_source_file(archive, nativeBody.constData(), 0, -1);
    // The && chain stops at the first failure, and a null body source also counts as a failure.
    bool added = AddMember(archive, "[Content_Types].xml", QByteArray(ContentTypes))
                 && AddMember(archive, "_rels/.rels", QByteArray(PackageRelationships))
                 && AddMember(archive, "word/_rels/document.xml.rels", QByteArray(DocumentRelationships))
                 && AddMember(archive, "word/styles.xml", Styles(layout.HalfPoints)) && body != nullptr;
    // A source that zip_file_add refuses is still the caller's to free; once it has been accepted,
    // the archive owns it.
    if (added && zip_file_add(archive, "word/document.xml", body, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(body);
        added = false;
    } else if (!added && body != nullptr) {
        zip_source_free(body);
    }
    if (!added) {
        const QString message = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return fail(message);
    }
    // zip_close is where the members are actually read and written, so errors from the body file
    // show up here.
    if (zip_close(archive) != 0) {
        const QString message = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return fail(message);
    }
    // Publish returns non-zero on failure, and FileErrorText turns that code into the reason.
    if (const int published = package.Publish())
        return fail(FileErrorText(published));
    return true;
}

bool ExportModelToHtml(const QAbstractItemModel *model, const QString &path, const QString &title,
                       QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = CannotWriteFile(path, reason);
        return false;
    };
    if (!QFileInfo(path).absoluteDir().exists())
        return fail(QStringLiteral("文件夹不存在"));
    // A folder with the target's name is refused before anything is created.
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("已有同名文件夹"));
    PublishedFile page(path, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
    QFile file(page.TemporaryPath());
    if (page.Create() != 0 || !file.open(QIODevice::WriteOnly))
        return fail(WriteProblemText(path));
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    QByteArray out;
    out.reserve(1 << 20);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(out, title);
    // The page's own CSS keeps cells on one line and right-aligns the cells marked num.
    out += "</title>\n<style>\n"
           "body { font-family: Tahoma, \"Microsoft YaHei\", \"Noto Sans CJK SC\", sans-serif; font-size: "
           "13px; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #999; padding: 3px 8px; text-align: center; white-space: nowrap; }\n"
           "th { background: #e8f0f0; }\n"
           "td.num { text-align: right; }\n"
           "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (int column = 0; column < columns; ++column) {
        out += "<th>";
        AppendEscaped(out, Header(model, column));
        out += "</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    QList<bool> right;
    for (int column = 0; column < columns; ++column)
        right.append(IsRightAligned(model, column));
    for (int row = 0; row < rows; ++row) {
        out += "<tr>";
        for (int column = 0; column < columns; ++column) {
            // Right alignment goes through the num class; every other cell inherits centring from
            // the td rule.
            out += right[column] ? "<td class=\"num\">" : "<td>";
            AppendEscaped(out, Cell(model, row, column));
            out += "</td>";
        }
        out += "</tr>\n";
        if (out.size() > (1 << 20)) {
            if (file.write(out) != out.size())
                return fail(WriteProblemText(path));
            out.clear();
        }
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    if (file.write(out) != out.size() || !file.flush())
        return fail(WriteProblemText(path));
    // The file is closed before Publish, so all data is written and the handle released before the
    // target is replaced.
    file.close();
    if (const int published = page.Publish())
        return fail(FileErrorText(published));
    return true;
}
