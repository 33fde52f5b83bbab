/*
 * Holds the template being designed, its undo stack and what was last read or written, and builds
 * the item-change commands. Open and Write replace the saved copies and mark the stack clean, so
 * IsModified and ModifiedChanged follow the stack's clean flag. Edits arrive through ChangeItems
 * or Push, and the commands change the template and report through NotifyChanged.
 */
#include "DesignerDocument.h"

#include "core/FileProblems.h"
#include "report/DesignerCommands.h"
#include "report/TemplateXml.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>

// Searches the bands in their order, ignoring letter case, and returns the first match with its
// band and index, or nothing when no item has the name.
std::optional<ItemState> StateOf(const ReportTemplate &report, const QString &name)
{
    for (const ReportBand &band : report.Bands())
        for (qsizetype index = 0; index < band.Items.size(); ++index)
            if (band.Items[index].Name.compare(name, Qt::CaseInsensitive) == 0)
                return ItemState{band.Kind, int(index), band.Items[index]};
    return std::nullopt;
}

void ApplyStates(ReportTemplate &report, const QStringList &names, const QList<ItemState> &states)
{
    for (qsizetype i = 0; i < states.size(); ++i) {
        const ItemState &state = states[i];
        // names[i] is the name the item has before this step, so names needs at least as many
        // entries as states.
        report.UpdateItem(names[i], state.Item);
        // The move uses the state's own X and Y, so the item keeps the place stored in the state.
        if (report.BandOf(state.Item.Name) != state.Band)
            report.MoveItemToBand(state.Item.Name, state.Band, state.Item.X, state.Item.Y);
    }
    // Placing them from the lowest index up puts every one where it was: the items
    // before it are in place already and the others keep their order.
    QList<ItemState> ordered = states;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ItemState &a, const ItemState &b) { return a.Index < b.Index; });
    for (const ItemState &state : ordered)
        report.SetItemOrder(state.Item.Name, state.Index);
}

DesignerDocument::DesignerDocument(QObject *parent)
    : QObject(parent)
    , FUndoStack(new QUndoStack(this))
{
    connect(FUndoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { Q_EMIT ModifiedChanged(!clean); });
}

bool DesignerDocument::Open(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取收据模板“%1”：%2").arg(path, ReadProblemText(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    TemplateReadResult read = ReadTemplate(bytes, path);
    if (!read) {
        if (error)
            *error = read.Error;
        return false;
    }
    FTemplate = *read.Template;
    FSavedTemplate = FTemplate;
    FSavedBytes = bytes;
    FFilePath = path;
    FUndoStack->clear();
    FUndoStack->setClean();
    Q_EMIT FilePathChanged(FFilePath);
    NotifyChanged();
    return true;
}

bool DesignerDocument::Save(QString *error)
{
    // When the template equals what was last read or written and the file still holds exactly
    // those bytes, nothing is written and the stack is only marked clean; undoing every change and
    // saving thus leaves the file untouched.
    if (FTemplate == FSavedTemplate) {
        QFile file(FFilePath);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == FSavedBytes) {
            FUndoStack->setClean();
            return true;
        }
    }
    return Write(FFilePath, error);
}

bool DesignerDocument::SaveAs(const QString &path, QString *error)
{
    if (!Write(path, error))
        return false;
    // The path changes only after a successful write, so a failed Save As keeps the old file as
    // the target.
    FFilePath = path;
    Q_EMIT FilePathChanged(FFilePath);
    return true;
}

bool DesignerDocument::Write(const QString &path, QString *error)
{
    if (!WriteTemplateFile(FTemplate, path, error))
        return false;
    FSavedTemplate = FTemplate;
    // The bytes kept are what WriteTemplate gives for the template, which the next Save compares
    // with the file on disk.
    FSavedBytes = WriteTemplate(FTemplate);
    FUndoStack->setClean();
    return true;
}

QString DesignerDocument::TemplateName() const
{
    const QString fileName = QFileInfo(FFilePath).fileName();
    // The suffix test is case sensitive: "receipt.tpl" gives "receipt", while "receipt.TPL" is
    // returned whole.
    return fileName.endsWith(QStringLiteral(".tpl")) ? fileName.chopped(4) : fileName;
}

bool DesignerDocument::IsModified() const
{
    return !FUndoStack->isClean();
}

void DesignerDocument::ChangeItems(const QString &text, const QStringList &names,
                                   const std::function<void(ReportTemplate &)> &edit, int mergeId,
                                   const QStringList &newNames)
{
    QList<ItemState> before;
    for (const QString &name : names)
        if (const std::optional<ItemState> state = StateOf(FTemplate, name))
            before.append(*state);
    // A name that matches no item ends the change without a command.
    if (before.size() != names.size())
        return;
    // The edit runs on a copy; FTemplate changes only when the pushed command's redo applies the
    // after states.
    ReportTemplate changed = FTemplate;
    edit(changed);
    QList<ItemState> after;
    // newNames is for edits that rename items; it must list them in the order of names so before
    // and after pair up by position.
    for (const QString &name : newNames.isEmpty() ? names : newNames)
        if (const std::optional<ItemState> state = StateOf(changed, name))
            after.append(*state);
    // No command when an item vanished in the edit or nothing changed.
    if (after.size() != before.size() || after == before)
        return;
    Push(new ChangeItemsCommand(this, text, before, after, mergeId));
}

void DesignerDocument::Push(QUndoCommand *command)
{
    // QUndoStack::push calls redo, which applies the change, and may merge the command into the
    // one before.
    FUndoStack->push(command);
}

void DesignerDocument::NotifyChanged(const QStringList &selection)
{
    Q_EMIT Changed(selection);
}
