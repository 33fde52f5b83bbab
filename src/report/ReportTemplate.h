#pragma once

#include "report/ReportItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The five bands a receipt is laid out from. The report header opens the first page,
// the page header follows it there and opens every later page, the detail band repeats
// once per row of data set "d", the report footer follows the last row, and the page
// footer sits at the bottom of every page.
enum class BandKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

struct ReportBand
{
    BandKind Kind = BandKind::Detail;
    int Height = 0; // hundredths of a millimetre
    int RowsPerPage
        = 0; // detail only: pad every page with empty rows up to this; 0: as many rows as there are
    QList<ReportItem> Items; // drawn in this order, later ones on top

    bool operator==(const ReportBand &) const = default;
};

// The paper. Width and Height are the sheet as it lies in portrait; Landscape turns it.
// The offset shifts everything printed, for paper whose form is pre-printed and whose
// printer feeds it a little off; it may be negative.
struct PageSetup
{
    int Width = Mm(210);
    int Height = Mm(297);
    bool Landscape = false;
    int MarginLeft = Mm(10);
    int MarginTop = Mm(10);
    int MarginRight = Mm(10);
    int MarginBottom = Mm(10);
    int OffsetX = 0;
    int OffsetY = 0;

    int PaperWidth() const { return Landscape ? Height : Width; } // as printed
    int PaperHeight() const { return Landscape ? Width : Height; }
    int ContentWidth() const { return PaperWidth() - MarginLeft - MarginRight; }

    bool operator==(const PageSetup &) const = default;
};

// A receipt template: the page and its bands with their items. Item names are unique
// (ignoring letter case), so the program can fill an item by name; every operation that
// adds or renames an item keeps them so and says no otherwise.
class ReportTemplate
{
public:
    const PageSetup &Page() const { return FPage; }
    void SetPage(const PageSetup &page) { FPage = page; }

    // A template drawn with all three labelled parts on one sheet (一纸多联) says so, so it
    // is printed that way whatever the print settings ask: printed once per label, each
    // sheet would carry one label three times.
    bool AllPartsOnOneSheet() const { return FAllPartsOnOneSheet; }
    void SetAllPartsOnOneSheet(bool allParts) { FAllPartsOnOneSheet = allParts; }

    // The bands present, in the order of BandKind.
    const QList<ReportBand> &Bands() const { return FBands; }
    const ReportBand *Band(BandKind kind) const;
    // Adds the band when absent; otherwise sets its height. Heights below zero are zero.
    void SetBandHeight(BandKind kind, int height);
    // Only for the detail band; negative counts are 0.
    bool SetRowsPerPage(int rows);
    // Removes a band with its items.
    bool RemoveBand(BandKind kind);

    const ReportItem *FindItem(const QString &name) const;
    std::optional<BandKind> BandOf(const QString &name) const;
    QStringList ItemNames() const; // in band order, then item order
    // prefix + the lowest number >= 1 that no item carries yet ("txtText3").
    QString UniqueName(const QString &prefix) const;

    // Each returns false and leaves the template unchanged when the name is invalid or
    // taken, the band is absent, or no item has the name; *error then says why.
    bool AddItem(BandKind band, const ReportItem &item, QString *error = nullptr);
    // The same for a reader that has checked the name already; false only without the band.
    bool AppendItem(BandKind band, const ReportItem &item);
    bool RemoveItem(const QString &name);
    bool RenameItem(const QString &name, const QString &newName, QString *error = nullptr);
    // Replaces every property of the item, its name included (checked like RenameItem).
    bool UpdateItem(const QString &name, const ReportItem &item, QString *error = nullptr);
    bool MoveItem(const QString &name, int x, int y);
    bool ResizeItem(const QString &name, int width, int height); // negative sizes are zero
    bool MoveItemToBand(const QString &name, BandKind band, int x, int y);
    // Drawing order inside the band: 0 is drawn first; an index beyond the end is the last.
    bool SetItemOrder(const QString &name, int index);

    bool operator==(const ReportTemplate &) const = default;

private:
    ReportBand *MutableBand(BandKind kind);
    ReportItem *MutableItem(const QString &name, ReportBand **band = nullptr);
    bool CheckNewName(const QString &name, const QString &ignored, QString *error) const;

    PageSetup FPage;
    QList<ReportBand> FBands;
    bool FAllPartsOnOneSheet = false;
};
