// Any Config.ini: one write either keeps every key that could be read before it, or is
// refused and leaves every byte of the file as it was.
#include "core/IniHelper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The section names a reader could find, from the text in either encoding.
QStringList Sections(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    if (data.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringConverter::Utf16LE).decode(data.mid(2));
    else if (data.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringConverter::Utf16BE).decode(data.mid(2));
    QStringList sections{QStringLiteral("Main")};
    static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]\\r\\n]*)\\]"),
                                           QRegularExpression::MultilineOption);
    for (auto match = header.globalMatch(text); match.hasNext();)
        sections.append(match.next().captured(1).trimmed());
    sections.removeDuplicates();
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Config.ini"));
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return 0;
    }
    const QStringList sections = Sections(content);
    QList<QList<QPair<QString, QString>>> before;
    for (const QString &section : sections)
        before.append(IniReadSection(section, path).value_or(QList<QPair<QString, QString>>()));

    const QString key = QStringLiteral("ReceiptNOBeginNum");
    const bool written = IniWriteString(QStringLiteral("Main"), key, QStringLiteral("0000042"), path);
    if (!written) {
        if (Contents(path) != content)
            std::abort(); // a refused write changed the file
        return 0;
    }
    if (IniReadString(QStringLiteral("Main"), key, QString(), path) != QLatin1String("0000042"))
        std::abort();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const auto after = IniReadSection(sections.at(i), path);
        if (!after)
            std::abort();
        for (const auto &pair : before.at(i)) {
            if (sections.at(i).compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0
                && pair.first.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            if (!after->contains(pair))
                std::abort(); // a key was lost or changed by a write of another key
        }
    }
    return 0;
}
