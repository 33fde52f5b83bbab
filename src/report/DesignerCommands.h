#pragma once

#include "report/ChangeValueCommand.h"
#include "report/DesignerDocument.h"

#include <QUndoCommand>

// The designer's undo commands. Each keeps the values before and after the change in
// the template's own hundredths and puts them back exactly, so undoing every change
// gives the template that was opened, byte for byte once saved.

// Ids of commands that merge with the one before: a run of Ctrl+arrow presses is one step.
enum DesignerMergeId { NudgeMergeId = 1 };

// Properties, place, band or drawing order of some items.
class ChangeItemsCommand : public ChangeValueCommand<QList<ItemState>>
{
public:
    ChangeItemsCommand(DesignerDocument *document, const QString &text, const QList<ItemState> &before,
                       const QList<ItemState> &after, int mergeId = -1);

private:
    void Apply(ReportTemplate &report, const QList<ItemState> &from,
               const QList<ItemState> &to) const override;
    QStringList Selection(const QList<ItemState> &states) const override { return Names(states); }
    // The same items again, wherever they are now: a run of key presses on one selection.
    bool Continues(const QList<ItemState> &nextBefore) const override;
    static QStringList Names(const QList<ItemState> &states);
};

class BandHeightCommand : public ChangeValueCommand<int>
{
public:
    BandHeightCommand(DesignerDocument *document, BandKind kind, int before, int after);

private:
    void Apply(ReportTemplate &report, const int &from, const int &to) const override;

    BandKind FKind;
};

class RowsPerPageCommand : public ChangeValueCommand<int>
{
public:
    RowsPerPageCommand(DesignerDocument *document, int before, int after);

private:
    void Apply(ReportTemplate &report, const int &from, const int &to) const override;
};

class PageSetupCommand : public ChangeValueCommand<PageSetup>
{
public:
    PageSetupCommand(DesignerDocument *document, const PageSetup &before, const PageSetup &after);

private:
    void Apply(ReportTemplate &report, const PageSetup &from, const PageSetup &to) const override;
};

// New items (insert, paste) or removed ones (delete); undo does the opposite.
class ItemsPresenceCommand : public QUndoCommand
{
public:
    enum Action { Add, Remove };
    ItemsPresenceCommand(DesignerDocument *document, const QString &text, Action action,
                         const QList<ItemState> &items);

    void undo() override;
    void redo() override;

private:
    void AddItems();
    void RemoveItems();

    DesignerDocument *FDocument;
    Action FAction;
    QList<ItemState> FItems;
};

// A band added to the template or removed from it with its items.
class BandPresenceCommand : public QUndoCommand
{
public:
    enum Action { Add, Remove };
    BandPresenceCommand(DesignerDocument *document, const QString &text, Action action,
                        const ReportBand &band);

    void undo() override;
    void redo() override;

private:
    void AddBand();
    void RemoveBand();

    DesignerDocument *FDocument;
    Action FAction;
    ReportBand FBand;
};
