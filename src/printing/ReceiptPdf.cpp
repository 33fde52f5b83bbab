/*
 * Turns a stored receipt into a PDF file. The receipt and print settings are read, laid out
 * through the chosen template with the current print options, and rendered into a temporary file
 * that PublishedFile then moves into place. Each failing step returns a message instead of writing
 * anything, so an empty string is the only sign of success.
 */
#include "ReceiptPdf.h"

#include "common/PublishedFile.h"
#include "core/FileProblems.h"
#include "printing/PrintOptions.h"
#include "printing/ReceiptPrintData.h"
#include "report/ReportRenderer.h"
#include "report/TemplateList.h"

#include <QDir>
#include <QFileInfo>

QString ReceiptPdfFileName(const QString &receiptNumber)
{
    QString name = receiptNumber.trimmed();
    // Example: " 2024/05:A " is trimmed to "2024/05:A" and becomes "2024_05_A.pdf"; control
    // characters below 0x20 are replaced as well.
    for (QChar &c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<'
            || c == u'>' || c == u'|' || c.unicode() < 0x20)
            c = u'_';
    }
    // An empty number would give ".pdf", and a leading dot would give a hidden name; both get a
    // leading "_", as in "_.pdf".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".pdf");
}

QString WriteReceiptPdf(const QString &receiptNumber, const QString &templateName, const QString &path)
{
    if (templateName.trimmed().isEmpty())
        return QStringLiteral("没有选择收据模板");
    const std::optional<ReceiptPrintData> data = ReadReceiptPrintData(receiptNumber);
    if (!data)
        return QStringLiteral("无法读取收据或打印设置");
    const PreparedReceipt prepared
        = PrepareReceiptReport(TemplateFilePath(templateName), *data, ReadPrintOptions());
    if (!prepared.Problem.isEmpty())
        return prepared.Problem;
    return WritePreparedPdf(prepared.Report, path);
}

QString WritePreparedPdf(const PreparedReport &report, const QString &path)
{
    auto cannotWrite = [&path](const QString &reason) {
        return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
    };
    // Checked first, so a missing folder gets its own reason rather than the general write
    // problem.
    if (!QFileInfo(path).absoluteDir().exists())
        return cannotWrite(QStringLiteral("文件夹不存在"));
    PublishedFile file(path, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
    if (file.Create() != 0)
        return cannotWrite(WriteProblemText(path));
    // The PDF goes to the temporary path; only Publish puts it under path.
    if (!ReportRenderer::WritePdf(report, file.TemporaryPath()))
        return cannotWrite(WriteProblemText(path));
    if (const int error = file.Publish())
        return cannotWrite(FileErrorText(error));
    return QString();
}
