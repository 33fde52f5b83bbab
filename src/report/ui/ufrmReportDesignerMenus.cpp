// The designer's actions and where the operator finds them: the menus and the toolbar.
#include "ufrmReportDesigner.h"

#include "core/ui/ControlBuilder.h"
#include "report/DesignerDocument.h"
#include "report/ui/DesignerFieldList.h"
#include "report/ui/DesignerIcons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <array>
#include <tuple>

// Gives every action an object name and adds it to the form, so its shortcut works anywhere in the
// window. An empty key sequence leaves the action without a shortcut.
QAction *TfrmReportDesigner::Action(const char *name, const QString &text, const QKeySequence &shortcut)
{
    auto *action = Named(new QAction(text, this), name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    addAction(action);
    return action;
}

void TfrmReportDesigner::CreateActions()
{
    mniSave = Action("mniSave", QStringLiteral("保存"), QKeySequence::Save);
    mniSave->setIcon(MakeDesignerIcon(DesignerIcon::Save));
    mniSaveAs
        = Action("mniSaveAs", QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mniPreview = Action("mniPreview", QStringLiteral("预览"), QKeySequence(Qt::Key_F5));
    mniPreview->setIcon(MakeDesignerIcon(DesignerIcon::Preview));
    mniClose = Action("mniClose", QStringLiteral("关闭"));
    connect(mniSave, &QAction::triggered, this, &TfrmReportDesigner::SaveTemplate);
    connect(mniSaveAs, &QAction::triggered, this, &TfrmReportDesigner::SaveTemplateAs);
    connect(mniPreview, &QAction::triggered, this, &TfrmReportDesigner::Preview);
    connect(mniClose, &QAction::triggered, this, &TfrmReportDesigner::reject);

    // Undo and redo only forward to the document's undo stack; the stack decides which command is
    // undone.
    QUndoStack *stack = FDocument->UndoStack();
    mniUndo = Action("mniUndo", QStringLiteral("撤销"), QKeySequence::Undo);
    mniUndo->setIcon(MakeDesignerIcon(DesignerIcon::Undo));
    mniRedo = Action("mniRedo", QStringLiteral("重做"), QKeySequence::Redo);
    mniRedo->setIcon(MakeDesignerIcon(DesignerIcon::Redo));
    connect(mniUndo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(mniRedo, &QAction::triggered, stack, &QUndoStack::redo);
    // The enabled state follows the stack's canUndo and canRedo signals from now on.
    connect(stack, &QUndoStack::canUndoChanged, mniUndo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, mniRedo, &QAction::setEnabled);
    // Both start disabled: the stack only signals changes, so without these lines the actions
    // would stay enabled until the first command arrives.
    mniUndo->setEnabled(false);
    mniRedo->setEnabled(false);

    mniCut = Action("mniCut", QStringLiteral("剪切"), QKeySequence::Cut);
    mniCopy = Action("mniCopy", QStringLiteral("复制"), QKeySequence::Copy);
    mniPaste = Action("mniPaste", QStringLiteral("粘贴"), QKeySequence::Paste);
    mniDelete = Action("mniDelete", QStringLiteral("删除"), QKeySequence::Delete);
    mniDelete->setIcon(MakeDesignerIcon(DesignerIcon::Delete));
    mniSelectAll = Action("mniSelectAll", QStringLiteral("全选"), QKeySequence::SelectAll);
    // These keys belong to the page: in the field list or an edit box of the property
    // panel, Delete and Ctrl+A mean what they always mean there.
    for (QAction *action : {mniCut, mniCopy, mniPaste, mniDelete, mniSelectAll}) {
        // With this context a shortcut fires only while the widget that holds the action, or one
        // of its children, has focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Taken off the form, because an action added to the form would still fire from every
        // other panel; the actions stay in the menus, where clicking them works wherever the focus
        // is.
        removeAction(action); // the view takes them, see CreateCentre
    }
    connect(mniCut, &QAction::triggered, this, &TfrmReportDesigner::CutSelection);
    connect(mniCopy, &QAction::triggered, this, &TfrmReportDesigner::CopySelection);
    connect(mniPaste, &QAction::triggered, this, &TfrmReportDesigner::Paste);
    connect(mniDelete, &QAction::triggered, this, &TfrmReportDesigner::DeleteSelection);
    connect(mniSelectAll, &QAction::triggered, this, &TfrmReportDesigner::SelectAll);

    mniInsertText = Action("mniInsertText", QStringLiteral("文本"));
    mniInsertText->setIcon(MakeDesignerIcon(DesignerIcon::Text));
    mniInsertField = Action("mniInsertField", QStringLiteral("字段"));
    mniInsertField->setIcon(MakeDesignerIcon(DesignerIcon::Field));
    mniInsertPicture = Action("mniInsertPicture", QStringLiteral("图片"));
    mniInsertPicture->setIcon(MakeDesignerIcon(DesignerIcon::Picture));
    mniInsertLine = Action("mniInsertLine", QStringLiteral("线条"));
    mniInsertLine->setIcon(MakeDesignerIcon(DesignerIcon::Line));
    mniInsertRectangle = Action("mniInsertRectangle", QStringLiteral("矩形"));
    mniInsertRectangle->setIcon(MakeDesignerIcon(DesignerIcon::Rectangle));
    // Inserts text with no field, so InsertItem translates its default text.
    connect(mniInsertText, &QAction::triggered, this, [this] { InsertItem(ItemKind::Text); });
    connect(mniInsertField, &QAction::triggered, this, [this] {
        // Takes the field selected in the field list; when there is none, the fixed name in the
        // next line is used instead.
        const QString field = tvFields->CurrentField();
        InsertItem(ItemKind::Text, field.isEmpty() ? QStringLiteral("d.mReceiptNO") : field);
    });
    connect(mniInsertPicture, &QAction::triggered, this, [this] { InsertItem(ItemKind::Picture); });
    connect(mniInsertLine, &QAction::triggered, this, [this] { InsertItem(ItemKind::Line); });
    connect(mniInsertRectangle, &QAction::triggered, this, [this] { InsertItem(ItemKind::Rectangle); });

    // Each row gives the object name, the menu text, the icon and the alignment. The order
    // matters: CreateMenus splits AlignActions after the third entry, so the three horizontal
    // alignments have to come before the three vertical ones.
    const std::array<std::tuple<const char *, const char *, DesignerIcon, Alignment>, 6> alignments{{
        {"mniAlignLeft", "左对齐", DesignerIcon::AlignLeft, Alignment::Left},
        {"mniAlignCenter", "水平居中", DesignerIcon::AlignHorizontalCenter, Alignment::HorizontalCenter},
        {"mniAlignRight", "右对齐", DesignerIcon::AlignRight, Alignment::Right},
        {"mniAlignTop", "顶端对齐", DesignerIcon::AlignTop, Alignment::Top},
        {"mniAlignMiddle", "垂直居中", DesignerIcon::AlignVerticalCenter, Alignment::VerticalCenter},
        {"mniAlignBottom", "底端对齐", DesignerIcon::AlignBottom, Alignment::Bottom},
    }};
    for (const auto &[name, text, icon, alignment] : alignments) {
        // The texts are narrow UTF-8 literals, so they are decoded with fromUtf8.
        QAction *action = Action(name, QString::fromUtf8(text));
        action->setIcon(MakeDesignerIcon(icon));
        connect(action, &QAction::triggered, this,
                [this, alignment = alignment] { AlignSelection(alignment); });
        // AlignActions keeps the order of the table for both the menu and the toolbar.
        AlignActions.append(action);
    }
    // The same pattern as the alignments, for the three size matches: width, height, or both.
    const std::array<std::tuple<const char *, const char *, DesignerIcon, SizeMatch>, 3> sizes{{
        {"mniSameWidth", "相同宽度", DesignerIcon::SameWidth, SizeMatch::Width},
        {"mniSameHeight", "相同高度", DesignerIcon::SameHeight, SizeMatch::Height},
        {"mniSameSize", "相同大小", DesignerIcon::SameSize, SizeMatch::Both},
    }};
    for (const auto &[name, text, icon, match] : sizes) {
        QAction *action = Action(name, QString::fromUtf8(text));
        action->setIcon(MakeDesignerIcon(icon));
        connect(action, &QAction::triggered, this, [this, match = match] { MatchSelection(match); });
        SizeActions.append(action);
    }

    // The zoom actions are only created here, with their shortcuts and icons; nothing in this file
    // connects them to a slot.
    mniZoomIn = Action("mniZoomIn", QStringLiteral("放大"), QKeySequence::ZoomIn);
    mniZoomIn->setIcon(MakeDesignerIcon(DesignerIcon::ZoomIn));
    mniZoomOut = Action("mniZoomOut", QStringLiteral("缩小"), QKeySequence::ZoomOut);
    mniZoomOut->setIcon(MakeDesignerIcon(DesignerIcon::ZoomOut));
    mniFitWidth = Action("mniFitWidth", QStringLiteral("适合宽度"));
    mniFitWidth->setIcon(MakeDesignerIcon(DesignerIcon::FitWidth));
    // No standard key sequence exists for actual size, so Ctrl+0 is set explicitly.
    mniActualSize = Action("mniActualSize", QStringLiteral("实际大小"), QKeySequence(Qt::CTRL | Qt::Key_0));
}

// This must run after CreateActions, because it reads the mni* pointers and the AlignActions and
// SizeActions lists that CreateActions fills.
void TfrmReportDesigner::CreateMenus()
{
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    QMenu *file = mnuMain->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("mniFile"));
    // The same QAction objects appear in the menus and the toolbar, so their enabled state and
    // shortcuts are shared in both places.
    file->addActions({mniSave, mniSaveAs});
    file->addSeparator();
    file->addAction(mniPreview);
    file->addSeparator();
    file->addAction(mniClose);

    QMenu *edit = mnuMain->addMenu(QStringLiteral("编辑"));
    edit->setObjectName(QStringLiteral("mniEdit"));
    edit->addActions({mniUndo, mniRedo});
    edit->addSeparator();
    // The page actions are listed in the menu even though they were removed from the form, so the
    // menu reaches them whatever has focus.
    edit->addActions({mniCut, mniCopy, mniPaste, mniDelete});
    edit->addSeparator();
    edit->addAction(mniSelectAll);

    QMenu *insert = mnuMain->addMenu(QStringLiteral("插入"));
    insert->setObjectName(QStringLiteral("mniInsert"));
    insert->addActions({mniInsertText, mniInsertField, mniInsertPicture, mniInsertLine, mniInsertRectangle});

    QMenu *arrange = mnuMain->addMenu(QStringLiteral("排列"));
    arrange->setObjectName(QStringLiteral("mniArrange"));
    // The first three are left, centre and right; mid(3) gives top, middle and bottom, with a
    // separator between the two groups.
    arrange->addActions(AlignActions.mid(0, 3));
    arrange->addSeparator();
    arrange->addActions(AlignActions.mid(3));
    arrange->addSeparator();
    // All three size matches go below the alignments.
    arrange->addActions(SizeActions);

    QMenu *view = mnuMain->addMenu(QStringLiteral("视图"));
    view->setObjectName(QStringLiteral("mniView"));
    // The view menu lists actual size before fit width, in a different order from the one used in
    // CreateActions.
    view->addActions({mniZoomIn, mniZoomOut, mniActualSize, mniFitWidth});
}

// Like CreateMenus, this needs CreateActions to have run first; the toolbar holds a subset of the
// actions, and cut, copy, paste and select all are left out.
void TfrmReportDesigner::CreateToolBar()
{
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(22, 22));
    tbMain->setMovable(false);
    // The selector is qualified with the object name so that the border and padding apply only to
    // this toolbar, not to other toolbars or to child widgets.
    tbMain->setStyleSheet(QStringLiteral("QToolBar#tbMain { border: none; border-bottom: 1px solid #d5dae1;"
                                         " padding: 3px 6px; spacing: 2px; }"));
    tbMain->addAction(mniSave);
    tbMain->addAction(mniPreview);
    tbMain->addSeparator();
    tbMain->addActions({mniUndo, mniRedo});
    tbMain->addSeparator();
    tbMain->addActions({mniInsertText, mniInsertField, mniInsertPicture, mniInsertLine, mniInsertRectangle});
    tbMain->addSeparator();
    tbMain->addAction(mniDelete);
    tbMain->addSeparator();
    tbMain->addActions(AlignActions);
    tbMain->addSeparator();
    tbMain->addActions(SizeActions);
    // The seven actions in this list show their text beside the icon; every other toolbar action
    // shows its icon only.
    for (QAction *action : {mniSave, mniPreview, mniInsertText, mniInsertField, mniInsertPicture,
                            mniInsertLine, mniInsertRectangle})
        if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}
