/*
 * Turns the stored multi-part settings into the options of one print and splits a print into runs
 * of copy labels.
 */
#include "PrintOptions.h"

#include "PrintSettings.h"
#include "core/IniHelper.h"

PrintOptions ReadPrintOptions()
{
    const MultiPartPrintSettings stored = ReadMultiPartPrintSettings(PrintedCopyLabels);
    PrintOptions options;
    options.isOnePaperOneLian = stored.isOnePaperOneLian;
    // A copy count that is not an integer becomes 1 through value_or. A count of 0 or -3 also
    // becomes 1 on the next line.
    const int copies = IniParseInteger(stored.PrintCopies).value_or(1);
    options.PrintCopies = copies < 1 ? 1 : copies;
    options.isLian2 = stored.isLian2;
    options.isLian3 = stored.isLian3;
    options.Lian1 = stored.Lian1;
    options.Lian2 = stored.Lian2;
    options.Lian3 = stored.Lian3;
    options.PrintOffsetX = stored.PrintOffsetX;
    options.PrintOffsetY = stored.PrintOffsetY;
    options.OffsetProblems = stored.OffsetProblems;
    return options;
}

QList<CopyLabelRun> CopyLabelRuns(const PrintOptions &options)
{
    if (!options.isOnePaperOneLian)
        return {CopyLabelRun{options.Lian1, options.Lian2, options.Lian3, true}};

    // The stub is always printed, and always first: it is the copy the desk keeps.
    QList<CopyLabelRun> runs{CopyLabelRun{options.Lian1, options.Lian1, options.Lian1, true}};
    if (options.isLian2)
        runs.append(CopyLabelRun{options.Lian2, options.Lian2, options.Lian2, false});
    if (options.isLian3)
        runs.append(CopyLabelRun{options.Lian3, options.Lian3, options.Lian3, false});
    return runs;
}
