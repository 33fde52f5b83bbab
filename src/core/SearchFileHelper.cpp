/*
 * Lists a folder's plain files in a fixed order, keeps those with the wanted four-character tail,
 * and can cut that tail off the shown name. It can also hand the result to a grid model as
 * numbered rows. FolderFileNames feeds SearchFiles, which feeds SearchFilesToGrid. Each call
 * builds fresh lists, so calls share no state and can come in any order.
 */
#include "SearchFileHelper.h"

#include "StringGridModel.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList FolderFileNames(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // Hidden files are listed too: a file is a template or a language because of its
    // name, not because of how the file manager shows it.
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &left, const QString &right) {
        const int byLetters = left.compare(right, Qt::CaseInsensitive);
        // When two names differ only in case, exact comparison breaks the tie so the order is the
        // same on every run. It compares UTF-16 code units, so "A.tpl" comes before "a.tpl".
        return byLetters != 0 ? byLetters < 0 : left < right;
    });
    return names;
}

QStringList SearchFiles(const QString &folder, bool strip, const QString &extension)
{
    QStringList found;
    for (const QString &name : FolderFileNames(folder)) {
        const QString tail = name.right(4);
        if (!extension.isEmpty() && tail != extension)
            continue;
        if (!strip) {
            found.append(name);
            continue;
        }
        QString shown = name;
        shown.remove(shown.indexOf(tail, 0, Qt::CaseInsensitive), tail.size());
        found.append(shown);
    }
    return found;
}

void SearchFilesToGrid(const QString &folder, StringGridModel *grid, bool strip, const QString &extension)
{
    if (grid == nullptr)
        return;
    const QStringList names = SearchFiles(folder, strip, extension);
    QList<QStringList> rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows.append({QString::number(rows.size() + 1), name});
    grid->SetRows(rows);
}
