/*
 * Writes a Qt item model into an .xlsx workbook through libxlsxwriter. ExportModelToXlsx creates a
 * PublishedFile first and has libxlsxwriter write to its temporary path in constant-memory mode.
 * It publishes that file over the target only after workbook_close succeeds. Each column's
 * ColumnKind decides how its cells are written, and ReadMoment turns stored moment texts into
 * lxw_datetime values. Any cell that does not read as its kind falls back to a string.
 * DisplayWidth sizes the columns from the header and the first 2000 data rows.
 */
#include "XlsxExport.h"

#include "common/PublishedFile.h"
#include "core/ColumnKind.h"
#include "core/FileProblems.h"
#include "localisation/LanguageHelper.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Both the template and the reason go through TranslateText, so callers pass the untranslated
// reason; the path is shown with the platform's separators.
QString CannotWrite(const QString &path, const QString &reason)
{
    return TranslateText(QStringLiteral("无法写入文件“%1”：%2"))
        .arg(QDir::toNativeSeparators(path), TranslateText(reason));
}

// A stored moment, "yyyy-MM-dd" with " HH:mm" or " HH:mm:ss" if it has them; false for
// anything else, which then stays text. precision: 0 date, 1 minutes, 2 seconds.
bool ReadMoment(const QString &text, lxw_datetime *moment, int *precision)
{
    // Reads count decimal digits starting at index at into value and fails on any character
    // outside 0-9. The length check below runs first, so every index stays inside text.
    auto digits = [&text](int at, int count, int *value) {
        *value = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + (c - u'0');
        }
        return true;
    };
    const qsizetype length = text.size();
    // Only the three exact layouts pass; "yyyy-MM-dd HH:mm" has 16 characters and so yields
    // precision 1.
    if (length != 10 && length != 16 && length != 19)
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(0, 4, &year) || text[4] != u'-' || !digits(5, 2, &month) || text[7] != u'-'
        || !digits(8, 2, &day))
        return false;
    if (length > 10
        && (text[10] != u' ' || !digits(11, 2, &hour) || text[13] != u':' || !digits(14, 2, &minute)))
        return false;
    if (length > 16 && (text[16] != u':' || !digits(17, 2, &second)))
        return false;
    // The digit checks alone would let month 13 or hour 24 through; QDate::isValid also rejects
    // day 30 of February, so such texts stay text.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return false;
    *moment = lxw_datetime{year, month, day, hour, minute, double(second)};
    *precision = length == 10 ? 0 : length == 16 ? 1 : 2;
    return true;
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
                       QString *error)
{
    // Stores the message only when the caller asked for one and always returns false, so each
    // failure is a single return.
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
    // libxlsxwriter's C API takes a local 8-bit file name, which QFile::encodeName produces from
    // the temporary path.
    const QByteArray nativeTemporary = QFile::encodeName(file.TemporaryPath());

    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter flushes each row once a later one is started. That is
    // why the loops below write strictly row by row, header first.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(nativeTemporary.constData(), &options);
    if (workbook == nullptr)
        return fail(CannotWrite(path, QStringLiteral("无法创建工作簿")));
    // Excel sheet names are limited to 31 characters; an empty name makes libxlsxwriter use its
    // default name.
    const QByteArray sheet = sheetName.left(31).toUtf8();
    lxw_worksheet *worksheet
        = workbook_add_worksheet(workbook, sheet.isEmpty() ? nullptr : sheet.constData());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    auto numberFormat = [workbook](const char *code) {
        lxw_format *format = workbook_add_format(workbook);
        format_set_num_format(format, code);
        return format;
    };
    lxw_format *const wholeFormat = numberFormat("0");
    lxw_format *const amountFormat = numberFormat("0.00");
    // The order must match ReadMoment's precision values, which index this array directly.
    lxw_format *const momentFormats[]
        = {numberFormat("yyyy-mm-dd"), numberFormat("yyyy-mm-dd hh:mm"), numberFormat("yyyy-mm-dd hh:mm:ss")};

    const int columns = model->columnCount();
    std::vector<ColumnKind> kinds;
    for (int column = 0; column < columns; ++column)
        kinds.push_back(ColumnKindOf(model, column));
    const int rows = model->rowCount();
    // Keeps row 0, the header row written next, in view while scrolling.
    worksheet_freeze_panes(worksheet, 1, 0);
    // Every column starts at a minimum width of 4; qMax keeps a negative column count from
    // becoming a huge size_t.
    std::vector<double> widths(size_t(qMax(columns, 0)), 4.0);
    for (int column = 0; column < columns; ++column) {
        const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        worksheet_write_string(worksheet, 0, lxw_col_t(column), header.toUtf8().constData(), bold);
        widths[size_t(column)] = std::max(widths[size_t(column)], DisplayWidth(header));
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
            // Data rows sit one below the model's rows, under the header.
            const lxw_row_t sheetRow = lxw_row_t(row + 1);
            const lxw_col_t sheetColumn = lxw_col_t(column);
            bool typed = false;
            switch (kinds[size_t(column)]) {
            case ColumnKind::Whole:
            case ColumnKind::Amount: {
                const double number = text.toDouble(&typed);
                typed = typed && std::isfinite(number);
                if (typed)
                    worksheet_write_number(worksheet, sheetRow, sheetColumn, number,
                                           kinds[size_t(column)] == ColumnKind::Whole ? wholeFormat
                                                                                      : amountFormat);
                break;
            }
            case ColumnKind::DateTime: {
                lxw_datetime moment{};
                int precision = 0;
                typed = ReadMoment(text, &moment, &precision);
                if (typed)
                    worksheet_write_datetime(worksheet, sheetRow, sheetColumn, &moment,
                                             momentFormats[precision]);
                break;
            }
            case ColumnKind::Text:
                break;
            }
            // Written as a string, a text is never read as a formula or a number.
            if (!typed && !text.isEmpty())
                worksheet_write_string(worksheet, sheetRow, sheetColumn, text.toUtf8().constData(), nullptr);
            // Widths are measured only over the first 2000 rows to bound the cost on long lists.
            // Longer texts further down can therefore overflow their column.
            if (row < 2000)
                widths[size_t(column)] = std::max(widths[size_t(column)], DisplayWidth(text));
        }
    }
    // Adds two characters of padding and caps the width at 80, so one long cell cannot make its
    // column unusably wide.
    for (int column = 0; column < columns; ++column)
        worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column),
                             std::min(widths[size_t(column)] + 2, 80.0), nullptr);

    // The file is only assembled on close, so errors such as a full disk surface here and are
    // named through lxw_strerror.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return fail(CannotWrite(path, QString::fromUtf8(lxw_strerror(closed))));
    // Only a fully closed workbook reaches this step, which moves the temporary into place over
    // any existing file.
    if (const int error = file.Publish())
        return fail(CannotWrite(path, FileErrorText(error)));
    return true;
}
