// The edits of the designer's menus and toolbar.
#include "ufrmReportDesigner.h"

#include "common/MessageBoxes.h"
#include "report/DesignerCommands.h"
#include "report/DesignerDocument.h"
#include "report/ui/DesignerItemGraphic.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerTextDialog.h"
#include "report/ui/DesignerView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// Builds the new item from the template's defaults with NewDesignerItem, then asks the scene to
// place it; the undo step, if any, is the scene's to make.
void TfrmReportDesigner::InsertItem(ItemKind kind, const QString &field)
{
    ReportItem item = NewDesignerItem(kind, FDocument->Template(), field);
    // Only a plain text item with no field gets its default text passed through Tr; a field item
    // keeps the text NewDesignerItem gave it.
    if (kind == ItemKind::Text && field.isEmpty())
        item.Text = Tr(item.Text);
    // Into the band in the middle of what the operator sees, on the 0.5 mm grid.
    const QPointF centre = gvPage->mapToScene(gvPage->viewport()->rect().center());
    // Top-left corner so that the item's centre lands on the viewport's centre: a 40 × 10 item at
    // a centre of (100, 80) goes to (80, 75).
    QPointF at(centre.x() - item.Width / 2.0, centre.y() - item.Height / 2.0);
    // A false answer means the template has nowhere to put the item; the operator is told and
    // focus is left where it was.
    if (!FScene->InsertItem(item, at)) {
        ShowInfoBox(Tr(QStringLiteral("模板中还没有区域，请先在页面设置中添加区域")));
        return;
    }
    // Focus goes back to the page so that its own keys (Delete, Ctrl+C and the rest) act on the
    // new selection at once.
    gvPage->setFocus();
}

void TfrmReportDesigner::DeleteSelection()
{
    QList<ItemState> items;
    // Names that StateOf cannot find in the template are skipped rather than failing the whole
    // delete.
    for (const QString &name : FScene->SelectedNames())
        if (const std::optional<ItemState> state = StateOf(FDocument->Template(), name))
            items.append(*state);
    // With nothing found no command is pushed, so an empty selection leaves no empty undo step.
    if (items.isEmpty())
        return;
    // One command for all the items, so a single undo brings every one of them back.
    FDocument->Push(
        new ItemsPresenceCommand(FDocument, QStringLiteral("删除"), ItemsPresenceCommand::Remove, items));
}

void TfrmReportDesigner::CopySelection()
{
    const QStringList names = FScene->SelectedNames();
    if (names.isEmpty())
        return;
    // QClipboard takes ownership of the mime data that CopiedItems returns.
    QApplication::clipboard()->setMimeData(CopiedItems(FDocument->Template(), names));
}

void TfrmReportDesigner::CutSelection()
{
    // The copy has to come first: once the delete has run, the items are no longer in the template
    // to be copied. Only the delete becomes an undo step.
    CopySelection();
    DeleteSelection();
}

void TfrmReportDesigner::Paste()
{
    // ItemsToPaste reads the clipboard against the current template; clipboard contents it cannot
    // use give an empty list, and nothing is pushed.
    const QList<ItemState> items = ItemsToPaste(QApplication::clipboard()->mimeData(), FDocument->Template());
    if (items.isEmpty())
        return;
    FDocument->Push(
        new ItemsPresenceCommand(FDocument, QStringLiteral("粘贴"), ItemsPresenceCommand::Add, items));
}

void TfrmReportDesigner::SelectAll()
{
    FScene->SelectNames(FDocument->Template().ItemNames());
}

void TfrmReportDesigner::AlignSelection(Alignment alignment)
{
    const QStringList names = FScene->SelectedNames();
    FDocument->ChangeItems(QStringLiteral("对齐"), names,
                           [&](ReportTemplate &report) { AlignItems(report, names, alignment); });
}

void TfrmReportDesigner::MatchSelection(SizeMatch match)
{
    const QStringList names = FScene->SelectedNames();
    FDocument->ChangeItems(QStringLiteral("相同大小"), names,
                           [&](ReportTemplate &report) { MatchSizes(report, names, match); });
}

void TfrmReportDesigner::NudgeSelection(int dx, int dy)
{
    const QStringList names = FScene->SelectedNames();
    FDocument->ChangeItems(
        QStringLiteral("移动"), names, [&](ReportTemplate &report) { MoveItemsBy(report, names, dx, dy); },
        NudgeMergeId);
}

void TfrmReportDesigner::EditItem(const QString &name)
{
    const ReportItem *item = FDocument->Template().FindItem(name);
    if (!item || (item->Kind != ItemKind::Text && item->Kind != ItemKind::Picture))
        return;
    // Window-modal and not waited for: the answer comes back through the signal.
    auto *dialog = new DesignerTextDialog(*item, FLanguage, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The name is captured by value because the slot runs after EditItem has returned;
    // dialog->Item() is read here, before WA_DeleteOnClose deletes the dialog.
    connect(dialog, &QDialog::accepted, this, [this, dialog, name] {
        const ReportItem edited = dialog->Item();
        FDocument->ChangeItems(QStringLiteral("编辑内容"), {name},
                               [&](ReportTemplate &report) { report.UpdateItem(name, edited); });
    });
    dialog->open();
}

// FPreview may be empty, in which case the action does nothing.
void TfrmReportDesigner::Preview()
{
    // What is on the page now, saved or not, the way it will print.
    if (FPreview)
        FPreview(FDocument->Template(), this);
}
