#pragma once

#include "report/DesignerDocument.h"

#include <QUndoCommand>

// One value of the template changed, kept as it was before and after so that undo and
// redo put either back as it was. A command of this kind says only how its value goes
// into the template (Apply) and which items to select afterwards (Selection).
//
// Commands with a merge id (see DesignerMergeId) fold into the one before while the
// change carries on from where that one ended: a run of Ctrl+arrow presses is one step,
// and a run that ends where it began is no step at all.
template<typename Value>
class ChangeValueCommand : public QUndoCommand
{
public:
    void undo() override { Put(FAfter, FBefore); }
    void redo() override { Put(FBefore, FAfter); }
    int id() const override { return FMergeId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const ChangeValueCommand *>(other);
        if (!next || next->FMergeId != FMergeId || !Continues(next->FBefore))
            return false;
        FAfter = next->FAfter;
        setObsolete(FAfter == FBefore);
        return true;
    }

protected:
    ChangeValueCommand(DesignerDocument *document, const QString &text, const Value &before,
                       const Value &after, int mergeId = -1)
        : QUndoCommand(text)
        , FDocument(document)
        , FBefore(before)
        , FAfter(after)
        , FMergeId(mergeId)
    {}

    // Puts to into the template where from is now.
    virtual void Apply(ReportTemplate &report, const Value &from, const Value &to) const = 0;
    // The items to select once value is in place; none keeps the selection.
    virtual QStringList Selection(const Value &) const { return {}; }
    // Whether a change that starts from nextBefore carries on from this one.
    virtual bool Continues(const Value &nextBefore) const { return nextBefore == FAfter; }

    const Value &After() const { return FAfter; }

private:
    void Put(const Value &from, const Value &to)
    {
        Apply(FDocument->MutableTemplate(), from, to);
        FDocument->NotifyChanged(Selection(to));
    }

    DesignerDocument *FDocument;
    Value FBefore;
    Value FAfter;
    int FMergeId;
};
