#pragma once

#include "printing/PrintSettings.h"

#include <QList>
#include <QString>

// What one print of a receipt takes from the configuration, read anew for every print.
struct PrintOptions
{
    bool isOnePaperOneLian = true; // true: each copy label on a sheet of its own
    int PrintCopies = 1;           // copies the printer makes of the prepared document, at least 1
    bool isLian2 = false;
    bool isLian3 = false;
    QString Lian1 = PrintedCopyLabels.Lian1;
    QString Lian2 = PrintedCopyLabels.Lian2;
    QString Lian3 = PrintedCopyLabels.Lian3;
    double PrintOffsetX = 0.0;  // millimetres to the right, negative to the left
    double PrintOffsetY = 0.0;  // millimetres down, negative up
    QStringList OffsetProblems; // stored offsets that are not numbers, each printed as 0
};

// Absent keys give the defaults above; a label key present with an empty value is used as
// it stands. An offset may have a decimal comma; one that is not a number prints as 0 and
// is named in OffsetProblems. A copy count that is not a number, 0 or negative gives one copy: asking the
// printer for no copies would silently print nothing.
PrintOptions ReadPrintOptions();

// One preparation of the receipt: the texts for the template's objects mmLian1, mmLian2
// and mmLian3, and whether it starts the document afresh or appends its pages.
struct CopyLabelRun
{
    QString mmLian1;
    QString mmLian2;
    QString mmLian3;
    bool ClearPrepared = true;

    bool operator==(const CopyLabelRun &other) const = default;
};

// One label per sheet: the receipt once with the first label, then with the second and
// the third when those are switched on, every run putting its label into all three
// objects. All parts on one sheet: a single run with each object getting its own label,
// whatever the switches say.
QList<CopyLabelRun> CopyLabelRuns(const PrintOptions &options);
