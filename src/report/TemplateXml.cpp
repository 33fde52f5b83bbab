/*
 * Parses a template's XML into a ReportTemplate in one forward pass and refuses anything it does
 * not know instead of skipping it. ReadDocument checks the root <report> and hands its children to
 * ReadPage and ReadBand, and ReadBand calls ReadItem for each object. Helpers such as Length,
 * Color and Choice each convert one attribute. Every check returns false on failure, and Fail
 * keeps the first message with its line. FNames collects item names across all bands, so
 * uniqueness and the item limit hold for the whole template.
 */
#include "TemplateXml.h"

#include "core/FileProblems.h"
#include "report/ReportUnits.h"
#include "report/TemplateXmlNames.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include <array>
#include <utility>

namespace {

using namespace TemplateXmlNames;

// ---- reading -------------------------------------------------------------------------

class Reader
{
public:
    // Nothing resets the stream, FNames or FResult, so each Reader serves a single Run.
    Reader(const QByteArray &xml, const QString &fileName)
        : FXml(xml)
        , FFileName(fileName)
    {}

    TemplateReadResult Run()
    {
        ReportTemplate report;
        // Template is filled only when the whole document passed; on failure the result carries
        // just Error and Line.
        if (ReadDocument(report))
            FResult.Template = report;
        return FResult;
    }

private:
    // Returns false so that checks can end with return Fail(...). Only the first failure is kept:
    // a later call overwrites neither its message nor its line.
    bool Fail(const QString &what)
    {
        if (FResult.Error.isEmpty()) {
            FResult.Line = int(FXml.lineNumber());
            FResult.Error
                = QStringLiteral("收据模板“%1”第 %2 行有误：%3").arg(FFileName).arg(FResult.Line).arg(what);
        }
        return false;
    }

    bool ReadDocument(ReportTemplate &report)
    {
        // No start element means either a stream error, which XmlFail explains, or a document
        // without any element.
        if (!NextElement())
            return FXml.hasError() ? XmlFail() : Fail(QStringLiteral("文件中没有模板"));
        if (FXml.name() != u"report")
            return Fail(QStringLiteral("根元素应为 <report>，而不是 <%1>").arg(Excerpt(FXml.name())));
        if (!CheckAttributes({u"version", u"parts"}))
            return false;
        const QStringView version = FXml.attributes().value(QStringLiteral("version"));
        bool isNumber = false;
        const int number = version.toInt(&isNumber);
        // version must be a whole number from 1 to TemplateFormatVersion; a missing attribute
        // gives an empty view, which fails toInt.
        if (!isNumber || number < 1)
            return Fail(QStringLiteral("缺少有效的格式版本（version）"));
        if (number > TemplateFormatVersion)
            return Fail(QStringLiteral("模板格式版本 %1 比本程序能读的版本 %2 新，请升级程序")
                            .arg(number)
                            .arg(TemplateFormatVersion));
        const QStringView parts = FXml.attributes().value(QStringLiteral("parts"));
        // An absent parts attribute is read like sheet-each: the template's own setting is left
        // untouched.
        if (parts == u"one-sheet")
            report.SetAllPartsOnOneSheet(true);
        else if (!parts.isEmpty() && parts != u"sheet-each")
            return Fail(
                QStringLiteral("parts 应为 one-sheet（一纸多联）或 sheet-each（一纸一联），而不是“%1”")
                    .arg(Excerpt(parts)));
        bool hasPage = false;
        // <page> must appear exactly once, at any position among the bands, and the bands may come
        // in any order.
        while (NextChild()) {
            if (FXml.name() == u"page") {
                if (hasPage)
                    return Fail(QStringLiteral("<page> 只能出现一次"));
                hasPage = true;
                if (!ReadPage(report))
                    return false;
            } else if (FXml.name() == u"band") {
                if (!ReadBand(report))
                    return false;
            } else {
                return Fail(QStringLiteral("未知元素 <%1>").arg(Excerpt(FXml.name())));
            }
        }
        // NextChild returned false, either at </report> or on a stream error or stray text;
        // ChildrenEnded tells these cases apart.
        if (!ChildrenEnded())
            return false;
        if (!hasPage)
            return Fail(QStringLiteral("缺少 <page>"));
        // Reads past </report> so that anything malformed after the root is still reported as an
        // XML error.
        while (!FXml.atEnd())
            FXml.readNext();
        return !FXml.hasError() || XmlFail();
    }

    bool Failed() const { return !FResult.Error.isEmpty(); }

    // After the last child of an element: whether the element ended cleanly.
    bool ChildrenEnded()
    {
        // NextChild may already have failed on stray text without any stream error, so Failed() is
        // checked first.
        if (Failed())
            return false;
        return !FXml.hasError() || XmlFail();
    }

    bool XmlFail()
    {
        // Empty input ends prematurely at offset 0 on the first line, and that case gets a plain
        // message instead of the parser's text.
        if (FXml.error() == QXmlStreamReader::PrematureEndOfDocumentError && FXml.lineNumber() <= 1
            && FXml.characterOffset() == 0)
            return Fail(QStringLiteral("文件是空的"));
        return Fail(QStringLiteral("XML 格式错误（%1）").arg(FXml.errorString()));
    }

    // Moves to the next start element anywhere ahead; false at the end or on an error.
    bool NextElement()
    {
        while (!FXml.atEnd()) {
            FXml.readNext();
            if (FXml.isStartElement())
                return true;
        }
        return false;
    }

    // Moves to the next child element of the current one; false at its end tag. Text
    // between elements must be blank.
    bool NextChild()
    {
        // Comments and processing instructions match none of the checks below and are skipped.
        while (!FXml.atEnd()) {
            FXml.readNext();
            if (FXml.isStartElement())
                return true;
            if (FXml.isEndElement())
                return false;
            // isWhitespace lets indentation and blank text through; any other characters, CDATA
            // included, are refused.
            if (FXml.isCharacters() && !FXml.isWhitespace()) {
                Fail(QStringLiteral("此处不应有文字“%1”").arg(Excerpt(FXml.text().trimmed())));
                return false;
            }
        }
        return false;
    }

    bool CheckAttributes(std::initializer_list<const char16_t *> allowed)
    {
        // Each attribute is compared with every allowed name, so a misspelt attribute is reported
        // rather than silently having no effect.
        for (const QXmlStreamAttribute &attribute : FXml.attributes()) {
            bool known = false;
            for (const char16_t *name : allowed)
                known = known || attribute.name() == QStringView(name);
            if (!known)
                return Fail(
                    QStringLiteral("<%1> 没有属性“%2”").arg(Excerpt(FXml.name()), Excerpt(attribute.name())));
        }
        return true;
    }

    bool Has(const char16_t *name) const { return FXml.attributes().hasAttribute(QString::fromUtf16(name)); }
    QString Text(const char16_t *name) const
    {
        // An absent attribute reads as an empty string.
        return FXml.attributes().value(QString::fromUtf16(name)).toString();
    }

    // Every length lies within ±MaxLength and the page within MaxPageLength: a page of
    // 100 m would need gigabytes to show, and no receipt paper is larger than A3.
    bool Length(const char16_t *name, int &value, int minimum = -MaxLength, bool required = false,
                int maximum = MaxLength)
    {
        // An absent optional attribute leaves value as it was, so the caller's default stands.
        if (!Has(name))
            return required ? Fail(QStringLiteral("缺少属性“%1”").arg(QStringView(name))) : true;
        const QString text = Text(name);
        const std::optional<int> parsed = TextToHundredths(text);
        // TextToHundredths already refuses anything beyond ±10,000,000 hundredths, so a value such
        // as "200000" gets this message rather than the too-large one.
        if (!parsed)
            return Fail(QStringLiteral("属性“%1”的值“%2”不是最多两位小数的数字")
                            .arg(QStringView(name), Excerpt(text)));
        // For a page width, "0.01" gives 1 and passes the minimum of 1, while "0" gives 0 and is
        // too small.
        if (*parsed < minimum)
            return Fail(QStringLiteral("属性“%1”的值“%2”太小").arg(QStringView(name), Excerpt(text)));
        if (*parsed > maximum)
            return Fail(QStringLiteral("属性“%1”的值“%2”太大，最大为 %3")
                            .arg(QStringView(name), Excerpt(text), HundredthsToText(maximum)));
        value = *parsed;
        return true;
    }

    bool Boolean(const char16_t *name, bool &value)
    {
        if (!Has(name))
            return true;
        const QString text = Text(name);
        // Only the exact lowercase words are accepted; "True" or "1" fail.
        if (text != u"true" && text != u"false")
            return Fail(
                QStringLiteral("属性“%1”的值“%2”应为 true 或 false").arg(QStringView(name), Excerpt(text)));
        value = text == u"true";
        return true;
    }

    bool Color(const char16_t *name, QColor &value)
    {
        if (!Has(name))
            return true;
        const QColor color = QColor::fromString(Text(name));
        // Colours are written at 8 bits a channel; a finer one ("#123456789") is refused
        // rather than changed by the next save.
        if (color.isValid() && QColor::fromRgba(color.rgba()).rgba64() != color.rgba64())
            return Fail(QStringLiteral("属性“%1”的值“%2”的颜色精度超过每通道 8 位，请写成 #rrggbb")
                            .arg(QStringView(name), Excerpt(Text(name))));
        // Anything QColor::fromString can read passes, named colours included; any text it cannot
        // read fails here.
        if (!color.isValid())
            return Fail(
                QStringLiteral("属性“%1”的值“%2”不是颜色").arg(QStringView(name), Excerpt(Text(name))));
        value = color;
        return true;
    }

    template<typename Enum, std::size_t N>
    bool Choice(const char16_t *name, const NameTable<Enum, N> &table, Enum &value)
    {
        if (!Has(name))
            return true;
        // A value must match a table entry exactly; the message lists every entry, joined with 、.
        const std::optional<Enum> parsed = ValueOf(table, Text(name));
        if (!parsed) {
            QStringList choices;
            for (const auto &entry : table)
                choices.append(QString::fromUtf16(entry.second));
            return Fail(QStringLiteral("属性“%1”的值“%2”应为 %3 之一")
                            .arg(QStringView(name), Text(name), choices.join(QStringLiteral("、"))));
        }
        value = *parsed;
        return true;
    }

    bool Sides(int &value)
    {
        if (!Has(u"borders"))
            return true;
        const QString text = Text(u"borders");
        // "all" counts only as the whole value. Otherwise the words are OR-ed together: "left top"
        // gives LeftBorder | TopBorder, a repeated word changes nothing, and an empty value means
        // no border.
        if (text == u"all") {
            value = AllBorders;
            return true;
        }
        value = NoBorder;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            int side = NoBorder;
            for (const auto &[entry, name] : SideNames)
                if (word == QStringView(name))
                    side = entry;
            if (side == NoBorder)
                return Fail(
                    QStringLiteral("属性“borders”中的“%1”应为 all、left、top、right 或 bottom").arg(word));
            value |= side;
        }
        return true;
    }

    bool ReadPage(ReportTemplate &report)
    {
        if (!CheckAttributes({u"width", u"height", u"orientation", u"margin-left", u"margin-top",
                              u"margin-right", u"margin-bottom", u"offset-x", u"offset-y"}))
            return false;
        PageSetup page;
        // Width and height are required and must lie from 0.01 mm to MaxPageLength. Margins may
        // not be negative, and offsets may lie anywhere within ±MaxLength.
        if (!Length(u"width", page.Width, 1, true, MaxPageLength)
            || !Length(u"height", page.Height, 1, true, MaxPageLength)
            || !Length(u"margin-left", page.MarginLeft, 0) || !Length(u"margin-top", page.MarginTop, 0)
            || !Length(u"margin-right", page.MarginRight, 0)
            || !Length(u"margin-bottom", page.MarginBottom, 0) || !Length(u"offset-x", page.OffsetX)
            || !Length(u"offset-y", page.OffsetY))
            return false;
        if (Has(u"orientation")) {
            const QString orientation = Text(u"orientation");
            if (orientation != u"portrait" && orientation != u"landscape")
                return Fail(
                    QStringLiteral("属性“orientation”的值“%1”应为 portrait 或 landscape").arg(orientation));
            page.Landscape = orientation == u"landscape";
        }
        // The margins must leave room on the paper: a left margin of 100 plus a right margin of
        // 100 on a PaperWidth() of 200 is already refused, because equality fails too.
        if (page.MarginLeft + page.MarginRight >= page.PaperWidth()
            || page.MarginTop + page.MarginBottom >= page.PaperHeight())
            return Fail(QStringLiteral("页边距比纸张还大"));
        report.SetPage(page);
        // <page> carries everything in its attributes, so any child element or non-blank text is
        // refused.
        return SkipEmptyElement();
    }

    bool SkipEmptyElement()
    {
        if (NextChild())
            return Fail(QStringLiteral("<%1> 不应在此处").arg(Excerpt(FXml.name())));
        return ChildrenEnded();
    }

    bool ReadBand(ReportTemplate &report)
    {
        if (!CheckAttributes({u"type", u"height", u"rows-per-page"}))
            return false;
        // A missing type reads as an empty text, which matches no band name and fails here.
        const std::optional<BandKind> kind = ValueOf(BandNames, Text(u"type"));
        if (!kind)
            return Fail(
                QStringLiteral(
                    "区域类型“%1”应为 report-header、page-header、detail、page-footer 或 report-footer")
                    .arg(Excerpt(Text(u"type"))));
        // Each band kind may appear only once in a template.
        if (report.Band(*kind))
            return Fail(QStringLiteral("区域“%1”出现了两次").arg(Excerpt(Text(u"type"))));
        int height = 0;
        if (!Length(u"height", height, 0, true, MaxPageLength))
            return false;
        int rows = 0;
        if (Has(u"rows-per-page")) {
            if (*kind != BandKind::Detail)
                return Fail(QStringLiteral("只有 detail 区域才有属性“rows-per-page”"));
            bool isNumber = false;
            rows = Text(u"rows-per-page").toInt(&isNumber);
            // 0 is accepted and means the same as leaving the attribute out, because
            // SetRowsPerPage is called only for a positive count.
            if (!isNumber || rows < 0 || rows > 1000)
                return Fail(QStringLiteral("属性“rows-per-page”的值“%1”不是 0 到 1000 的整数")
                                .arg(Excerpt(Text(u"rows-per-page"))));
        }
        report.SetBandHeight(*kind, height);
        if (rows > 0)
            report.SetRowsPerPage(rows);
        while (NextChild()) {
            // The element name picks the item kind. Reading an item leaves the stream at its end
            // tag, so the loop goes on with the next sibling.
            const std::optional<ItemKind> itemKind = ValueOf(ItemNames, FXml.name());
            if (!itemKind)
                return Fail(QStringLiteral("未知对象 <%1>").arg(Excerpt(FXml.name())));
            ReportItem item;
            item.Kind = *itemKind;
            if (!ReadItem(item))
                return false;
            // Names are checked against a set of those read so far: a template of many items
            // loads in time proportional to its size.
            if (!IsValidItemName(item.Name))
                return Fail(QStringLiteral("名称“%1”无效：只能由字母、数字和下划线组成，且不能以数字开头")
                                .arg(Excerpt(item.Name)));
            // Names are unique across all bands and compared case-folded, so "Total" and "total"
            // clash.
            if (FNames.contains(item.Name.toCaseFolded()))
                return Fail(QStringLiteral("名称“%1”已被另一个对象使用").arg(Excerpt(item.Name)));
            // Checked before the insert, so at most MaxItems names are ever held and the 50,001st
            // item is refused.
            if (FNames.size() >= MaxItems)
                return Fail(QStringLiteral("模板中的对象太多，最多 %1 个").arg(MaxItems));
            if (!report.AppendItem(*kind, item))
                return Fail(QStringLiteral("模板中没有要放入对象的区域"));
            FNames.insert(item.Name.toCaseFolded());
        }
        return ChildrenEnded();
    }

    bool ReadItem(ReportItem &item)
    {
        // Each kind has its own allowed attributes, so a <line> with fill or font, for instance,
        // is refused before any value is read.
        bool known = true;
        switch (item.Kind) {
        case ItemKind::Text:
            known = CheckAttributes({u"name",       u"x",          u"y",      u"width",   u"height",
                                     u"font",       u"size",       u"bold",   u"italic",  u"underline",
                                     u"color",      u"align",      u"valign", u"wrap",    u"vertical",
                                     u"shrink",     u"padding",    u"format", u"borders", u"line-width",
                                     u"line-color", u"line-style", u"fill"});
            break;
        case ItemKind::Picture:
            known = CheckAttributes({u"name", u"x", u"y", u"width", u"height", u"file", u"field", u"fit",
                                     u"borders", u"line-width", u"line-color", u"line-style", u"fill"});
            break;
        case ItemKind::Line:
            known = CheckAttributes(
                {u"name", u"x", u"y", u"width", u"height", u"line-width", u"line-color", u"line-style"});
            break;
        case ItemKind::Rectangle:
            known = CheckAttributes({u"name", u"x", u"y", u"width", u"height", u"line-width", u"line-color",
                                     u"line-style", u"fill"});
            break;
        }
        if (!known)
            return false;
        // name is required even though CheckAttributes also passes an element without it.
        if (!Has(u"name"))
            return Fail(QStringLiteral("<%1> 缺少属性“name”").arg(Excerpt(FXml.name())));
        item.Name = Text(u"name");
        // Starts from the item's default size, so an absent size attribute keeps it. Length
        // refuses sizes below 0.01 pt or above MaxFontSize.
        int fontSize = item.Font.Size;
        // The chain stops at the first failure, so only the first bad attribute is reported.
        // Attributes the kind does not allow were refused above, so fit, for example, can only be
        // present on a picture.
        const bool read
            = Length(u"x", item.X) && Length(u"y", item.Y) && Length(u"width", item.Width, 0, true)
              && Length(u"height", item.Height, 0, true) && Length(u"size", fontSize, 1, false, MaxFontSize)
              && Boolean(u"bold", item.Font.Bold) && Boolean(u"italic", item.Font.Italic)
              && Boolean(u"underline", item.Font.Underline) && Color(u"color", item.Color)
              && Choice(u"align", AlignNames, item.Align) && Choice(u"valign", VAlignNames, item.VAlign)
              && Boolean(u"wrap", item.WordWrap) && Boolean(u"vertical", item.Vertical)
              && Boolean(u"shrink", item.ShrinkToFit) && Length(u"padding", item.Padding, 0)
              && Choice(u"fit", FitNames, item.Fit) && Sides(item.Borders)
              && Length(u"line-width", item.LineWidth, 0) && Color(u"line-color", item.LineColor)
              && Choice(u"line-style", StyleNames, item.Style) && Color(u"fill", item.Fill);
        if (!read)
            return false;
        item.Font.Size = fontSize;
        if (Has(u"font"))
            item.Font.Family = Text(u"font");
        // Absent format, file and field read as empty strings, unlike font, whose default is kept
        // when the attribute is absent.
        item.Format = Text(u"format");
        item.File = Text(u"file");
        item.Field = Text(u"field");
        if (item.Kind != ItemKind::Text)
            return SkipEmptyElement();
        // Reads all text up to </text> with entities resolved and leaves the stream at that end
        // tag; a nested element makes the stream fail with UnexpectedElementError.
        item.Text = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (FXml.hasError())
            return FXml.error() == QXmlStreamReader::UnexpectedElementError
                       ? Fail(QStringLiteral("<text> 里不能再有元素"))
                       : XmlFail();
        return true;
    }

    QXmlStreamReader FXml;
    QString FFileName;
    QSet<QString> FNames; // case-folded item names read so far
    TemplateReadResult FResult;
};

} // namespace

// Each call parses with a fresh Reader, so no state carries over between templates.
TemplateReadResult ReadTemplate(const QByteArray &xml, const QString &fileName)
{
    return Reader(xml, fileName).Run();
}

TemplateReadResult ReadTemplateFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened leaves Line at 0 and puts the reason from ReadProblemText into
    // Error.
    if (!file.open(QIODevice::ReadOnly)) {
        TemplateReadResult result;
        result.Error = QStringLiteral("无法读取收据模板“%1”：%2").arg(path, ReadProblemText(path));
        return result;
    }
    // Files larger than MaxTemplateBytes (8 MB) are refused before any byte is read.
    if (file.size() > MaxTemplateBytes) {
        TemplateReadResult result;
        result.Error = QStringLiteral("收据模板“%1”太大，最大为 %2 MB").arg(path).arg(MaxTemplateBytes >> 20);
        return result;
    }
    // The read is bounded as well, so a file that grew after the size check still yields at most
    // MaxTemplateBytes + 1 bytes.
    return ReadTemplate(file.read(MaxTemplateBytes + 1), path);
}
