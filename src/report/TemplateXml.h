#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Receipt templates on disk: UTF-8 XML files ending in ".tpl", described in
// docs/template-format.md. Writing is canonical (fixed attribute order, defaults left
// out, sizes as the shortest exact decimal), so a template read and written again
// without a change gives the same bytes, and a designer's save touches only what changed.

inline constexpr int TemplateFormatVersion = 1;

// The bounds of a template (docs/template-format.md): a file beyond them is refused with
// the reason, so loading, laying out and drawing one never needs more than a bounded
// amount of time and memory. Lengths in hundredths of a millimetre, sizes of a point.
inline constexpr int MaxPageLength = 60'000;        // 600 mm, room for A2
inline constexpr int MaxLength = 100'000;           // 1 m, any position or length
inline constexpr int MaxFontSize = 50'000;          // 500 pt
inline constexpr int MaxItems = 50'000;             // objects in all bands together
inline constexpr qint64 MaxTemplateBytes = 8 << 20; // the file itself

struct TemplateReadResult
{
    std::optional<ReportTemplate> Template;
    QString Error; // for the operator: names the file and, when it is inside it, the line
    int Line = 0;  // 1-based line of the fault; 0 when the file could not be read at all

    explicit operator bool() const { return Template.has_value(); }
};

// fileName only names the source in messages.
TemplateReadResult ReadTemplate(const QByteArray &xml, const QString &fileName);
TemplateReadResult ReadTemplateFile(const QString &path);

QByteArray WriteTemplate(const ReportTemplate &report);
// Replaces the file only once the whole template is written, so a full disk or a crash
// never leaves half a template behind.
bool WriteTemplateFile(const ReportTemplate &report, const QString &path, QString *error = nullptr);
