#pragma once

#include "report/DesignerDocument.h"

#include <QUndoCommand>

// The designer's undo commands. Each keeps the values before and after the change in
// the template's own hundredths and puts them back exactly, so undoing every change
// gives the template that was opened, byte for byte once saved.

// Ids of commands that merge with the one before: a run of Ctrl+arrow presses is one step.
enum DesignerMergeId { NudgeMergeId = 1 };

// Properties, place, band or drawing order of some items.
class ChangeItemsCommand : public QUndoCommand
{
public:
    ChangeItemsCommand(DesignerDocument *document, const QString &text, const QList<ItemState> &before,
                       const QList<ItemState> &after, int mergeId = -1);

    void undo() override;
    void redo() override;
    int id() const override { return FMergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    static QStringList Names(const QList<ItemState> &states);

    DesignerDocument *FDocument;
    QList<ItemState> FBefore;
    QList<ItemState> FAfter;
    int FMergeId;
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

class BandHeightCommand : public QUndoCommand
{
public:
    BandHeightCommand(DesignerDocument *document, BandKind kind, int before, int after);

    void undo() override;
    void redo() override;

private:
    DesignerDocument *FDocument;
    BandKind FKind;
    int FBefore;
    int FAfter;
};

class RowsPerPageCommand : public QUndoCommand
{
public:
    RowsPerPageCommand(DesignerDocument *document, int before, int after);

    void undo() override;
    void redo() override;

private:
    DesignerDocument *FDocument;
    int FBefore;
    int FAfter;
};

class PageSetupCommand : public QUndoCommand
{
public:
    PageSetupCommand(DesignerDocument *document, const PageSetup &before, const PageSetup &after);

    void undo() override;
    void redo() override;

private:
    DesignerDocument *FDocument;
    PageSetup FBefore;
    PageSetup FAfter;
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
