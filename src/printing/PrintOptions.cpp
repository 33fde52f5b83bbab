#include "PrintOptions.h"

#include "PrintSettings.h"
#include "core/IniHelper.h"

PrintOptions ReadPrintOptions()
{
    const PrintOptions defaults;
    PrintOptions options;
    options.isOnePaperOneLian
        = IniReadBool(PrintSettingsSection, KeyOnePaperOneLian, defaults.isOnePaperOneLian, ConfigFile);
    const int copies = IniReadInteger(PrintSettingsSection, KeyPrintCopies, defaults.PrintCopies, ConfigFile);
    options.PrintCopies = copies < 1 ? 1 : copies;
    options.isLian2 = IniReadBool(PrintSettingsSection, KeyLian2Enabled, defaults.isLian2, ConfigFile);
    options.isLian3 = IniReadBool(PrintSettingsSection, KeyLian3Enabled, defaults.isLian3, ConfigFile);
    options.Lian1 = IniReadString(PrintSettingsSection, KeyLian1, defaults.Lian1, ConfigFile);
    options.Lian2 = IniReadString(PrintSettingsSection, KeyLian2, defaults.Lian2, ConfigFile);
    options.Lian3 = IniReadString(PrintSettingsSection, KeyLian3, defaults.Lian3, ConfigFile);
    options.PrintOffsetX = ReadPrintOffset(KeyPrintOffsetX);
    options.PrintOffsetY = ReadPrintOffset(KeyPrintOffsetY);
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
