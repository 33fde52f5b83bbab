#pragma once

// The names and value texts the template file format shares between its reader and its
// writer, so that what one writes the other reads.

#include "report/ReportTemplate.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace TemplateXmlNames {

template<typename Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, const char16_t *>, N>;

constexpr NameTable<BandKind, 5> BandNames{{{BandKind::ReportHeader, u"report-header"},
                                            {BandKind::PageHeader, u"page-header"},
                                            {BandKind::Detail, u"detail"},
                                            {BandKind::PageFooter, u"page-footer"},
                                            {BandKind::ReportFooter, u"report-footer"}}};
constexpr NameTable<ItemKind, 4> ItemNames{{{ItemKind::Text, u"text"},
                                            {ItemKind::Picture, u"picture"},
                                            {ItemKind::Line, u"line"},
                                            {ItemKind::Rectangle, u"rectangle"}}};
constexpr NameTable<HorizontalAlignment, 3> AlignNames{{{HorizontalAlignment::Left, u"left"},
                                                        {HorizontalAlignment::Center, u"center"},
                                                        {HorizontalAlignment::Right, u"right"}}};
constexpr NameTable<VerticalAlignment, 3> VAlignNames{{{VerticalAlignment::Top, u"top"},
                                                       {VerticalAlignment::Middle, u"middle"},
                                                       {VerticalAlignment::Bottom, u"bottom"}}};
constexpr NameTable<PictureFit, 2> FitNames{
    {{PictureFit::KeepAspect, u"keep-aspect"}, {PictureFit::Stretch, u"stretch"}}};
constexpr NameTable<LineStyle, 3> StyleNames{
    {{LineStyle::Solid, u"solid"}, {LineStyle::Dash, u"dash"}, {LineStyle::Dot, u"dot"}}};
constexpr std::array<std::pair<int, const char16_t *>, 4> SideNames{
    {{LeftBorder, u"left"}, {TopBorder, u"top"}, {RightBorder, u"right"}, {BottomBorder, u"bottom"}}};

template<typename Enum, std::size_t N>
inline QString NameOf(const NameTable<Enum, N> &table, Enum value)
{
    for (const auto &[entry, name] : table)
        if (entry == value)
            return QString::fromUtf16(name);
    return QString();
}

template<typename Enum, std::size_t N>
inline std::optional<Enum> ValueOf(const NameTable<Enum, N> &table, QStringView text)
{
    for (const auto &[entry, name] : table)
        if (text == QStringView(name))
            return entry;
    return std::nullopt;
}

inline QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

inline QString ColorText(const QColor &color)
{
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

inline QString BordersText(int sides)
{
    if (sides == AllBorders)
        return QStringLiteral("all");
    QStringList names;
    for (const auto &[side, name] : SideNames)
        if (sides & side)
            names.append(QString::fromUtf16(name));
    return names.join(QLatin1Char(' '));
}

// A text's line breaks are written as plain "\n": XML turns a written "\r\n" into "\n" on
// reading, and the file must read back exactly as it was written.
inline QString NormalisedText(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// A value quoted in a message: at most 200 characters of it, so that a huge attribute
// gives a message an operator can read.
inline QString Excerpt(QStringView text)
{
    constexpr qsizetype Longest = 200;
    return text.size() <= Longest ? text.toString() : text.left(Longest).toString() + QStringLiteral("…");
}

} // namespace TemplateXmlNames
