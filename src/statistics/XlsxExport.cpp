#include "XlsxExport.h"

#include "common/PublishedFile.h"
#include "core/FileProblems.h"
#include "localisation/LanguageHelper.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
QString CannotWrite(const QString &path, const QString &reason)
{
    return TranslateText(QStringLiteral("无法写入文件“%1”：%2"))
        .arg(QDir::toNativeSeparators(path), TranslateText(reason));
}

// Excel counts a Chinese character about twice as wide as a Latin one.
double DisplayWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x2E80 ? 1.0 : 2.0;
    return width;
}
} // namespace

bool ExportModelToXlsx(const QAbstractItemModel *model, const QString &path, const QString &sheetName,
                       QString *error, const QMap<int, int> &numberColumns)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return fail(CannotWrite(path, QStringLiteral("文件夹不存在")));

    // libxlsxwriter writes straight to the name it is given: the temporary, published when
    // the workbook is closed.
    PublishedFile file(path, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
    // Made now so that a folder that cannot take the file is told before the whole list is
    // written out.
    if (file.Create() != 0)
        return fail(CannotWrite(path, WriteProblemText(path)));
    const QByteArray nativeTemporary = QFile::encodeName(file.TemporaryPath());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(nativeTemporary.constData(), &options);
    if (workbook == nullptr)
        return fail(CannotWrite(path, QStringLiteral("无法创建工作簿")));
    const QByteArray sheet = sheetName.left(31).toUtf8();
    lxw_worksheet *worksheet
        = workbook_add_worksheet(workbook, sheet.isEmpty() ? nullptr : sheet.constData());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    std::vector<lxw_format *> numberFormats;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        lxw_format *format = workbook_add_format(workbook);
        format_set_num_format(format,
                              decimals == 0 ? "0" : ("0." + std::string(size_t(decimals), '0')).c_str());
        numberFormats.push_back(format);
    }

    const int columns = model->columnCount();
    const int rows = model->rowCount();
    worksheet_freeze_panes(worksheet, 1, 0);
    std::vector<double> widths(size_t(qMax(columns, 0)), 4.0);
    for (int column = 0; column < columns; ++column) {
        const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        worksheet_write_string(worksheet, 0, lxw_col_t(column), header.toUtf8().constData(), bold);
        widths[size_t(column)] = std::max(widths[size_t(column)], DisplayWidth(header));
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
            bool isNumber = false;
            const double number = numberColumns.contains(column) ? text.toDouble(&isNumber) : 0.0;
            if (isNumber) {
                const int decimals = numberColumns.value(column);
                worksheet_write_number(worksheet, lxw_row_t(row + 1), lxw_col_t(column), number,
                                       decimals >= 0 && decimals <= 4 ? numberFormats[size_t(decimals)]
                                                                      : nullptr);
            } else if (!text.isEmpty()) {
                worksheet_write_string(worksheet, lxw_row_t(row + 1), lxw_col_t(column),
                                       text.toUtf8().constData(), nullptr);
            }
            if (row < 2000)
                widths[size_t(column)] = std::max(widths[size_t(column)], DisplayWidth(text));
        }
    }
    for (int column = 0; column < columns; ++column)
        worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column),
                             std::min(widths[size_t(column)] + 2, 80.0), nullptr);

    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return fail(CannotWrite(path, QString::fromUtf8(lxw_strerror(closed))));
    if (const int error = file.Publish())
        return fail(CannotWrite(path, FileErrorText(error)));
    return true;
}
