#pragma once

#include "report/DataSet.h"
#include "report/PictureFiles.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class TextFormatter;

// Lays a template out over its data into pages. The detail band repeats once per row of
// data set "d"; when it has a fixed number of rows per page, every page is padded with
// empty rows up to that number, so the footer of a pre-printed form always lands in the
// same place. Rows that do not fit go to the next page, which opens with the page
// header again. The report footer never stands alone: when it does not fit under the last
// row, that row moves to the next page with it. [Page] and [Pages] count the pages of one
// preparation.
//
// Printing a receipt once per copy label:
//
//     ReportPreparer preparer(templateRead);
//     preparer.SetDataSet(receipt);          // "d"
//     preparer.SetDataSet(settings);         // "s"
//     preparer.LoadPicture("PicLogo1", logoPath);
//     PreparedReport report;
//     preparer.SetText("mmLian1", "① 存根联");
//     preparer.Prepare(report, ReportPreparer::Mode::Clear);
//     preparer.SetText("mmLian1", "② 客户联");
//     preparer.Prepare(report, ReportPreparer::Mode::Append);
//     report.SetCopyCount(copies);
class ReportPreparer
{
public:
    enum class Mode { Clear, Append };

    ReportPreparer() = default;
    explicit ReportPreparer(const ReportTemplate &report);

    // Forgets the texts and pictures set by name for the previous template.
    void SetTemplate(const ReportTemplate &report);
    const ReportTemplate &Template() const { return FTemplate; }

    // Replaces a data set of the same name (ignoring letter case).
    void SetDataSet(const DataSet &set);

    // Each fills the named item for the following preparations and returns whether the
    // template has an item of that name and kind; without one nothing happens, so a
    // template may leave out any named item. A text set here is a template text: its
    // references are replaced as usual.
    bool SetText(const QString &itemName, const QString &text);
    bool SetPicture(const QString &itemName, const QImage &picture);
    // Loads the picture file into the item. A file that is missing or not a picture
    // changes nothing and is not an error: the item keeps what it had.
    bool LoadPicture(const QString &itemName, const QString &fileName);

    // Clear drops the pages prepared before; Append adds the new ones after them.
    void Prepare(PreparedReport &report, Mode mode = Mode::Clear) const;

private:
    struct Placement
    {
        const ReportBand *Band = nullptr;
        int Top = 0;
        int Row = -1; // row of "d" the band reads; -1 for an empty padding row
    };
    bool HasItem(const QString &itemName, ItemKind kind) const;
    QList<QList<Placement>> LayOut() const;
    QImage Picture(const ReportItem &item, const TextFormatter &formatter) const;

    ReportTemplate FTemplate;
    QList<DataSet> FDataSets;
    QHash<QString, QString> FTexts;   // case-folded item name -> text
    QHash<QString, QImage> FPictures; // case-folded item name -> picture
    mutable PictureFiles FPictureFiles;
};
