#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QUndoCommand;
class QUndoStack;

// One item as the designer restores it: its band, its place in the band's drawing order
// and every property, all in the template's own whole hundredths.
struct ItemState
{
    BandKind Band = BandKind::Detail;
    int Index = 0;
    ReportItem Item;

    bool operator==(const ItemState &) const = default;
};

std::optional<ItemState> StateOf(const ReportTemplate &report, const QString &name);
// Puts the items into the given states: properties, band and drawing order. names are
// the names the items carry now, in the order of states.
void ApplyStates(ReportTemplate &report, const QStringList &names, const QList<ItemState> &states);

// The template a designer window edits, with its file and its undo history. Every change
// goes through a command on the undo stack; the commands tell the document what they
// changed and which items to select, and the document passes that on to the scene.
class DesignerDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignerDocument(QObject *parent = nullptr);

    // Reads the file; a file that cannot be read is not opened, so saving can never put
    // an empty template in place of one that has only a fault in it.
    bool Open(const QString &path, QString *error = nullptr);
    // Writes the template to its file. A template that has not changed since it was read
    // or saved, over a file that has not changed either, is left as it is, byte for byte.
    bool Save(QString *error = nullptr);
    // Writes to another file, which becomes the document's file.
    bool SaveAs(const QString &path, QString *error = nullptr);

    const QString &FilePath() const { return FFilePath; }
    QString TemplateName() const; // the file name without ".tpl"
    const ReportTemplate &Template() const { return FTemplate; }
    QUndoStack *UndoStack() const { return FUndoStack; }
    bool IsModified() const;

    // Pushes a change of the named items made by edit on a copy of the template; the
    // command keeps each item's state before and after. Nothing is pushed when edit
    // changes nothing. newNames: the items' names after edit, when edit renames them.
    void ChangeItems(const QString &text, const QStringList &names,
                     const std::function<void(ReportTemplate &)> &edit, int mergeId = -1,
                     const QStringList &newNames = {});
    void Push(QUndoCommand *command);

    // For the commands.
    ReportTemplate &MutableTemplate() { return FTemplate; }
    void NotifyChanged(const QStringList &selection = {});

Q_SIGNALS:
    // The template changed; selection names the items to select afterwards (empty: keep
    // the selection).
    void Changed(const QStringList &selection);
    void ModifiedChanged(bool modified);
    void FilePathChanged(const QString &path);

private:
    bool Write(const QString &path, QString *error);

    ReportTemplate FTemplate;
    QUndoStack *FUndoStack = nullptr;
    QString FFilePath;
    ReportTemplate FSavedTemplate; // what the file holds, as far as the designer knows
    QByteArray FSavedBytes;
};
