/*
 * Reads back the first worksheet of an .xlsx file into rows of SheetCell for the tests. ReadSheet
 * first collects each cell style's format code from styles.xml and the shared strings table. It
 * then walks sheet1.xml, turning shared and inline strings into text cells, and other values into
 * date cells when their format code contains yy, or number cells otherwise. Cells are placed by
 * the column letters of their reference, with empty cells filling the gaps. SumOfColumn adds the
 * number cells of one column below the header row.
 */
#include "SheetReader.h"

#include "TestSupport.h"

#include <QHash>
#include <QXmlStreamReader>

namespace {
// "G12" -> 6
int ColumnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        // Letters are base-26 digits with A = 1 and no zero: "AB" gives 1·26 + 2 = 28, which is
        // column 27 after the final minus one; the first digit ends the scan.
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

// The format code of each cell style: cellXfs in order, their numFmtId looked up among the
// workbook's own formats; a built-in date format (14 to 22) gets a stand-in code.
QList<QString> StyleFormats(const QByteArray &styles)
{
    QHash<int, QString> codes;
    for (int id = 14; id <= 22; ++id)
        codes.insert(id, QStringLiteral("yyyy-mm-dd"));
    QList<QString> formats;
    bool inCellXfs = false;
    QXmlStreamReader reader(styles);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"numFmt")
                codes.insert(reader.attributes().value("numFmtId").toInt(),
                             reader.attributes().value("formatCode").toString());
            else if (reader.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && reader.name() == u"xf")
                formats.append(codes.value(reader.attributes().value("numFmtId").toInt()));
        } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return formats;
}

QStringList SharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Each si starts a new string, and every t run inside it, as in rich text, is joined onto
        // it.
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}
} // namespace

Sheet ReadSheet(const QString &path)
{
    const QList<QString> formats = StyleFormats(ReadZipMember(path, "xl/styles.xml"));
    const QStringList shared = SharedStrings(ReadZipMember(path, "xl/sharedStrings.xml"));
    Sheet sheet;
    QXmlStreamReader reader(ReadZipMember(path, "xl/worksheets/sheet1.xml"));
    SheetCell cell;
    QString type;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"row") {
                sheet.append(QList<SheetCell>());
            } else if (reader.name() == u"c") {
                cell = SheetCell();
                type = reader.attributes().value("t").toString();
                column = ColumnOf(reader.attributes().value("r"));
                const qsizetype style = reader.attributes().value("s").toInt();
                // A missing s attribute reads as 0, and an unknown style index gives an empty
                // format.
                cell.Format = formats.value(style);
            } else if (reader.name() == u"t" || reader.name() == u"v") {
                const QString text = reader.readElementText();
                if (type == u"s") {
                    cell.Kind = SheetCell::TextCell;
                    cell.Text = shared.value(text.toInt());
                } else if (type == u"inlineStr" || type == u"str") {
                    cell.Kind = SheetCell::TextCell;
                    cell.Text += text;
                } else {
                    const QString format = cell.Format.toLower();
                    cell.Kind = format.contains(u"yy") ? SheetCell::DateCell : SheetCell::NumberCell;
                    cell.Value = text.toDouble();
                    cell.Text = text;
                }
            }
        } else if (reader.isEndElement() && reader.name() == u"c" && !sheet.isEmpty()) {
            QList<SheetCell> &row = sheet.last();
            // Pads the row with empty cells so the cell lands at its reference column, even when
            // the file leaves empty cells out.
            while (row.size() < column)
                row.append(SheetCell{});
            row.append(cell);
        }
    }
    return sheet;
}

double SumOfColumn(const Sheet &sheet, int column)
{
    double sum = 0;
    // Starts at row 1 to skip the header; dates, text and rows too short for the column add
    // nothing.
    for (qsizetype row = 1; row < sheet.size(); ++row)
        if (column < sheet[row].size() && sheet[row][column].Kind == SheetCell::NumberCell)
            sum += sheet[row][column].Value;
    return sum;
}
