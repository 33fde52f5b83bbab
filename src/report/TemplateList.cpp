#include "TemplateList.h"

#include "common/AppPaths.h"
#include "core/SearchFileHelper.h"

QString TemplateFolder()
{
    return AppPath(QStringLiteral("Data/Template"));
}

QStringList TemplateNames()
{
    return SearchFiles(TemplateFolder(), true, TemplateExtension);
}

QString TemplateFilePath(const QString &name)
{
    return TemplateFolder() + QLatin1Char('/') + name + TemplateExtension;
}

void LoadTemplateGrid(StringGridModel *grid)
{
    SearchFilesToGrid(TemplateFolder(), grid, true, TemplateExtension);
}
