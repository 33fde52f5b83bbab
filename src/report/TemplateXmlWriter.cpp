/*
 * Writes a ReportTemplate as the XML that TemplateXml.cpp reads, in a fixed order: the <report>
 * root, one <page> with all its attributes, then each band in the order Bands() gives, each
 * holding its items. Optional item attributes are written only when they differ from a
 * default-constructed ReportItem. The reader starts each item from such a default and keeps it
 * when an attribute is absent. WriteTemplateFile puts the finished bytes into the file through
 * QSaveFile.
 */
#include "TemplateXml.h"

#include "core/FileProblems.h"
#include "report/TemplateXmlNames.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

using namespace TemplateXmlNames;

// Shared by all four item kinds; the reader allows these three attributes on each of them.
void WriteLineAttributes(QXmlStreamWriter &writer, const ReportItem &item, const ReportItem &defaults)
{
    if (item.LineWidth != defaults.LineWidth)
        writer.writeAttribute(QStringLiteral("line-width"), HundredthsToText(item.LineWidth));
    if (item.LineColor != defaults.LineColor)
        writer.writeAttribute(QStringLiteral("line-color"), ColorText(item.LineColor));
    if (item.Style != defaults.Style)
        writer.writeAttribute(QStringLiteral("line-style"), NameOf(StyleNames, item.Style));
}

void WriteItem(QXmlStreamWriter &writer, const ReportItem &item)
{
    // Built once; each optional attribute is compared against it and left out when the two are
    // equal.
    static const ReportItem defaults;
    const QString text = NormalisedText(item.Text);
    const QString element = NameOf(ItemNames, item.Kind);
    const bool hasText = item.Kind == ItemKind::Text && !text.isEmpty();
    // A text item without text becomes an empty element, which the reader's readElementText turns
    // back into an empty string. Items of every other kind are always empty elements.
    if (hasText)
        writer.writeStartElement(element);
    else
        writer.writeEmptyElement(element);
    // Name, position and size are always written, in this order; the reader requires name, width
    // and height.
    writer.writeAttribute(QStringLiteral("name"), item.Name);
    writer.writeAttribute(QStringLiteral("x"), HundredthsToText(item.X));
    writer.writeAttribute(QStringLiteral("y"), HundredthsToText(item.Y));
    writer.writeAttribute(QStringLiteral("width"), HundredthsToText(item.Width));
    writer.writeAttribute(QStringLiteral("height"), HundredthsToText(item.Height));

    if (item.Kind == ItemKind::Text) {
        if (item.Font.Family != defaults.Font.Family)
            writer.writeAttribute(QStringLiteral("font"), item.Font.Family);
        if (item.Font.Size != defaults.Font.Size)
            writer.writeAttribute(QStringLiteral("size"), HundredthsToText(item.Font.Size));
        // Flags are written only when set, and then as "true".
        if (item.Font.Bold)
            writer.writeAttribute(QStringLiteral("bold"), BoolText(true));
        if (item.Font.Italic)
            writer.writeAttribute(QStringLiteral("italic"), BoolText(true));
        if (item.Font.Underline)
            writer.writeAttribute(QStringLiteral("underline"), BoolText(true));
        if (item.Color != defaults.Color)
            writer.writeAttribute(QStringLiteral("color"), ColorText(item.Color));
        if (item.Align != defaults.Align)
            writer.writeAttribute(QStringLiteral("align"), NameOf(AlignNames, item.Align));
        if (item.VAlign != defaults.VAlign)
            writer.writeAttribute(QStringLiteral("valign"), NameOf(VAlignNames, item.VAlign));
        if (item.WordWrap)
            writer.writeAttribute(QStringLiteral("wrap"), BoolText(true));
        if (item.Vertical)
            writer.writeAttribute(QStringLiteral("vertical"), BoolText(true));
        if (item.ShrinkToFit)
            writer.writeAttribute(QStringLiteral("shrink"), BoolText(true));
        if (item.Padding != defaults.Padding)
            writer.writeAttribute(QStringLiteral("padding"), HundredthsToText(item.Padding));
        // format, file and field are left out when empty, and the reader reads them back as empty.
        if (!item.Format.isEmpty())
            writer.writeAttribute(QStringLiteral("format"), item.Format);
    }
    if (item.Kind == ItemKind::Picture) {
        if (!item.File.isEmpty())
            writer.writeAttribute(QStringLiteral("file"), item.File);
        if (!item.Field.isEmpty())
            writer.writeAttribute(QStringLiteral("field"), item.Field);
        if (item.Fit != defaults.Fit)
            writer.writeAttribute(QStringLiteral("fit"), NameOf(FitNames, item.Fit));
    }
    if (item.Kind == ItemKind::Text || item.Kind == ItemKind::Picture) {
        // Borders are written only for the two kinds whose allowed attributes include them, and
        // NoBorder leaves the attribute out.
        if (item.Borders != NoBorder)
            writer.writeAttribute(QStringLiteral("borders"), BordersText(item.Borders));
    }
    // Kept without borders too: a file read and written again loses nothing it said.
    WriteLineAttributes(writer, item, defaults);
    // An invalid Fill is left out. A line never carries fill, which matches the reader, since it
    // refuses fill there.
    if (item.Kind != ItemKind::Line && item.Fill.isValid())
        writer.writeAttribute(QStringLiteral("fill"), ColorText(item.Fill));

    if (hasText) {
        // The characters come after all attributes, because writing them closes the start tag.
        writer.writeCharacters(text);
        writer.writeEndElement();
    }
}

} // namespace

QByteArray WriteTemplate(const ReportTemplate &report)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    // Starts with the XML declaration; QXmlStreamWriter encodes into the byte array as UTF-8.
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("report"));
    writer.writeAttribute(QStringLiteral("version"), QString::number(TemplateFormatVersion));
    // An absent parts attribute reads back as sheet-each, so only the one-sheet case needs it.
    if (report.AllPartsOnOneSheet())
        writer.writeAttribute(QStringLiteral("parts"), QStringLiteral("one-sheet"));

    const PageSetup &page = report.Page();
    writer.writeEmptyElement(QStringLiteral("page"));
    writer.writeAttribute(QStringLiteral("width"), HundredthsToText(page.Width));
    writer.writeAttribute(QStringLiteral("height"), HundredthsToText(page.Height));
    writer.writeAttribute(QStringLiteral("orientation"),
                          page.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    writer.writeAttribute(QStringLiteral("margin-left"), HundredthsToText(page.MarginLeft));
    writer.writeAttribute(QStringLiteral("margin-top"), HundredthsToText(page.MarginTop));
    writer.writeAttribute(QStringLiteral("margin-right"), HundredthsToText(page.MarginRight));
    writer.writeAttribute(QStringLiteral("margin-bottom"), HundredthsToText(page.MarginBottom));
    writer.writeAttribute(QStringLiteral("offset-x"), HundredthsToText(page.OffsetX));
    writer.writeAttribute(QStringLiteral("offset-y"), HundredthsToText(page.OffsetY));

    for (const ReportBand &band : report.Bands()) {
        // A band without items is written as an empty element. Otherwise it stays open for its
        // items and is closed after them.
        if (band.Items.isEmpty())
            writer.writeEmptyElement(QStringLiteral("band"));
        else
            writer.writeStartElement(QStringLiteral("band"));
        writer.writeAttribute(QStringLiteral("type"), NameOf(BandNames, band.Kind));
        writer.writeAttribute(QStringLiteral("height"), HundredthsToText(band.Height));
        // A count of 0 is left out; the reader also treats an absent count as 0 and calls
        // SetRowsPerPage only for a positive one.
        if (band.Kind == BandKind::Detail && band.RowsPerPage > 0)
            writer.writeAttribute(QStringLiteral("rows-per-page"), QString::number(band.RowsPerPage));
        for (const ReportItem &item : band.Items)
            WriteItem(writer, item);
        if (!band.Items.isEmpty())
            writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument(); // ends the file with a line break
    return bytes;
}

bool WriteTemplateFile(const ReportTemplate &report, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a separate file and replaces path only in commit(). The && chain skips
    // commit after a failed open or write, and an uncommitted QSaveFile discards what it wrote.
    if (file.open(QIODevice::WriteOnly) && file.write(WriteTemplate(report)) >= 0 && file.commit())
        return true;
    // error may be null; a caller that passes one gets a message naming the path.
    if (error)
        *error = QStringLiteral("无法保存收据模板“%1”：%2").arg(path, WriteProblemText(path));
    return false;
}
