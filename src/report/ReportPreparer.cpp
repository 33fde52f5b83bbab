/*
 * Turns a template and its data sets into a prepared report. LayOut decides which band lands at
 * which height on which page and which data row it shows. Prepare walks those placements, expands
 * each text through a TextFormatter set to the page and row, and loads each picture. Texts and
 * pictures set by item name override the template's own and are keyed by case-folded name;
 * SetTemplate drops them. The data set named "d", matched ignoring case, drives the detail rows.
 */
#include "ReportPreparer.h"

#include "report/TextFormatter.h"

namespace {
const QString ReceiptDataSet = QStringLiteral("d");
}

ReportPreparer::ReportPreparer(const ReportTemplate &report)
    : FTemplate(report)
{}

void ReportPreparer::SetTemplate(const ReportTemplate &report)
{
    FTemplate = report;
    FTexts.clear();
    FPictures.clear();
}

void ReportPreparer::SetDataSet(const DataSet &set)
{
    // A set whose name matches ignoring case is replaced where it stands; otherwise the set is
    // appended.
    for (DataSet &existing : FDataSets)
        if (existing.Name().compare(set.Name(), Qt::CaseInsensitive) == 0) {
            existing = set;
            return;
        }
    FDataSets.append(set);
}

bool ReportPreparer::HasItem(const QString &itemName, ItemKind kind) const
{
    const ReportItem *item = FTemplate.FindItem(itemName);
    return item && item->Kind == kind;
}

bool ReportPreparer::SetText(const QString &itemName, const QString &text)
{
    // Overrides are kept only for an existing item of the named kind; false tells the caller
    // nothing was stored.
    if (!HasItem(itemName, ItemKind::Text))
        return false;
    FTexts.insert(itemName.toCaseFolded(), text);
    return true;
}

bool ReportPreparer::SetPicture(const QString &itemName, const QImage &picture)
{
    if (!HasItem(itemName, ItemKind::Picture))
        return false;
    FPictures.insert(itemName.toCaseFolded(), picture);
    return true;
}

bool ReportPreparer::LoadPicture(const QString &itemName, const QString &fileName)
{
    if (!HasItem(itemName, ItemKind::Picture))
        return false;
    const QImage picture = FPictureFiles.Picture(fileName);
    // A file that gives no picture leaves any earlier override of the item in place.
    if (picture.isNull())
        return false;
    FPictures.insert(itemName.toCaseFolded(), picture);
    return true;
}

QImage ReportPreparer::Picture(const ReportItem &item, const TextFormatter &formatter) const
{
    // Priority: a picture set by name, then the file named by Field's value in the current row,
    // then File. Field wins even when its value is empty, and an empty name gives a null image.
    if (const auto set = FPictures.constFind(item.Name.toCaseFolded()); set != FPictures.cend())
        return set.value();
    if (!item.Field.isEmpty())
        return FPictureFiles.Picture(TextFormatter::PlainText(formatter.Value(item.Field)));
    return FPictureFiles.Picture(item.File);
}

QList<QList<ReportPreparer::Placement>> ReportPreparer::LayOut() const
{
    const PageSetup &page = FTemplate.Page();
    const ReportBand *reportHeader = FTemplate.Band(BandKind::ReportHeader);
    const ReportBand *pageHeader = FTemplate.Band(BandKind::PageHeader);
    const ReportBand *detail = FTemplate.Band(BandKind::Detail);
    const ReportBand *pageFooter = FTemplate.Band(BandKind::PageFooter);
    const ReportBand *reportFooter = FTemplate.Band(BandKind::ReportFooter);
    const int bottom = page.PaperHeight() - page.MarginBottom;
    // limit is where the page footer starts, or the bottom margin when there is no page footer;
    // detail rows and the report footer must end above it.
    const int limit = bottom - (pageFooter ? pageFooter->Height : 0);

    int rows = 0;
    for (const DataSet &set : FDataSets)
        if (set.Name().compare(ReceiptDataSet, Qt::CaseInsensitive) == 0)
            rows = set.RowCount();

    QList<QList<Placement>> pages;
    int y = 0;
    int rowsOnPage = 0;
    // Headers placed before any row show row 0 when there is data and row −1 when there is none;
    // after that, headers and footers show the last row placed.
    int currentRow = rows > 0 ? 0 : -1;
    auto place = [&](const ReportBand *band, int row) {
        pages.last().append({band, y, row});
        y += band->Height;
    };
    auto finishPage = [&]() {
        if (pageFooter)
            pages.last().append({pageFooter, limit, currentRow});
    };
    auto startPage = [&]() {
        if (!pages.isEmpty())
            finishPage();
        pages.append(QList<Placement>());
        y = page.MarginTop;
        rowsOnPage = 0;
        if (pages.size() == 1 && reportHeader)
            place(reportHeader, currentRow);
        if (pageHeader)
            place(pageHeader, currentRow);
    };
    // A page always takes at least one row, however tall the bands: a template whose
    // headers leave no room must still end.
    auto fits = [&](const ReportBand *band) {
        return rowsOnPage == 0 || y + band->Height <= limit;
    };
    auto pad = [&]() {
        // Adds empty detail rows, with row −1, up to RowsPerPage while they fit above limit;
        // RowsPerPage 0 adds none.
        while (rowsOnPage < detail->RowsPerPage && y + detail->Height <= limit) {
            place(detail, -1);
            ++rowsOnPage;
        }
    };

    // Where the report footer would end after one more row and the padding that follows
    // it, with the page so far starting at top and holding rowsBefore rows.
    auto footerEnd = [&](int top, int rowsBefore) {
        // Example: detail 500 high, RowsPerPage 4, rowsBefore 1, top 3000. The last row ends at
        // 3500, two padding rows take it to 4500 if they fit, and a report footer 1000 high ends
        // at 5500.
        int end = top + detail->Height;
        for (int padded = rowsBefore + 1; padded < detail->RowsPerPage && end + detail->Height <= limit;
             ++padded)
            end += detail->Height;
        return end + reportFooter->Height;
    };
    const int freshTop = page.MarginTop + (pageHeader ? pageHeader->Height : 0);

    startPage();
    if (detail) {
        for (int row = 0; row < rows; ++row) {
            // Full when the page holds RowsPerPage rows or the next row would cross limit; a page
            // with no rows yet is never full.
            const bool full = (detail->RowsPerPage > 0 && rowsOnPage >= detail->RowsPerPage) || !fits(detail);
            // The footer (remark, signatures) goes with at least the last row: a page of
            // headers over an empty table and a footer reads as a blank receipt.
            const bool keepWithFooter = !full && row == rows - 1 && reportFooter && rowsOnPage > 0
                                        && footerEnd(y, rowsOnPage) > limit
                                        && footerEnd(freshTop, 0) <= limit;
            if (full || keepWithFooter) {
                // The page being left is padded first, so its table keeps its fixed row count.
                pad();
                startPage();
            }
            currentRow = row;
            place(detail, row);
            ++rowsOnPage;
        }
        // The last page is padded too, before the report footer is placed under the table.
        pad();
    }
    if (reportFooter) {
        // The report footer starts a new page only when it does not fit; headers on that page show
        // the last row.
        if (!fits(reportFooter))
            startPage();
        place(reportFooter, currentRow);
    }
    // Closes the last page; every page, including one with no detail band, gets the page footer.
    finishPage();
    return pages;
}

void ReportPreparer::Prepare(PreparedReport &report, Mode mode) const
{
    // Only Mode::Clear empties the report; any other mode appends these pages to the ones it
    // holds.
    if (mode == Mode::Clear)
        report.Clear();
    const PageSetup &setup = FTemplate.Page();
    TextFormatter formatter;
    for (const DataSet &set : FDataSets)
        formatter.AddDataSet(&set);

    const QList<QList<Placement>> pages = LayOut();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // Numbers count from 1, and the total is this run's page count, not counting pages the
        // report already held.
        formatter.SetPage(int(index + 1), int(pages.size()));
        PreparedPage page;
        page.Width = setup.PaperWidth();
        page.Height = setup.PaperHeight();
        page.OffsetX = setup.OffsetX;
        page.OffsetY = setup.OffsetY;
        for (const Placement &placement : pages[index]) {
            // The placement's row is set before its items expand, so field references read that
            // row.
            formatter.SetRow(ReceiptDataSet, placement.Row);
            for (const ReportItem &item : placement.Band->Items) {
                PreparedItem prepared{item, QImage()};
                // Band-relative positions become paper positions; the print offset stays separate
                // in the page.
                prepared.Item.X += setup.MarginLeft;
                prepared.Item.Y += placement.Top;
                if (item.Kind == ItemKind::Text) {
                    const auto set = FTexts.constFind(item.Name.toCaseFolded());
                    // An override replaces the item's own text but still goes through the
                    // formatter, with the item's Format.
                    prepared.Item.Text
                        = formatter.Expand(set != FTexts.cend() ? set.value() : item.Text, item.Format);
                } else if (item.Kind == ItemKind::Picture) {
                    prepared.Picture = Picture(item, formatter);
                }
                page.Items.append(prepared);
            }
        }
        report.AppendPage(page);
    }
}
