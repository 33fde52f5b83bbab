/*
 * Lists the .tpl templates in the application's template folder and fills the template grid with
 * them. Each template whose root <report> element carries parts="one-sheet" is marked in the grid.
 */
#include "TemplateList.h"

#include "common/AppPaths.h"
#include "core/SearchFileHelper.h"
#include "core/StringGridModel.h"
#include "localisation/LanguageHelper.h"

#include <QFile>
#include <QXmlStreamReader>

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

bool TemplateAllPartsOnOneSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    // Stops at the first start element, so only the root is checked and the rest of the file is
    // never read.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == u"report"
                   && reader.attributes().value(QStringLiteral("parts")) == u"one-sheet";
    }
    return false;
}

void LoadTemplateGrid(StringGridModel *grid)
{
    SearchFilesToGrid(TemplateFolder(), grid, true, TemplateExtension);
    if (grid == nullptr || grid->columnCount() < 3)
        return;
    // A row whose column 1 names no readable one-sheet template keeps its column 2 unchanged.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (TemplateAllPartsOnOneSheet(TemplateFilePath(grid->Cell(row, 1))))
            grid->SetCell(row, 2, TranslateText(QStringLiteral("一纸多联")));
}
