#include "DeskKeys.h"

#include "app/ui/ufrmMain.h"
#include "core/ui/WindowConventions.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/ReceiptHistoryView.h"
#include "receipts/ui/RefreshPicture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

namespace {

// Enter or F2 on a stored receipt loads it for a change, as a double click does.
class HistoryKeys : public QObject
{
public:
    explicit HistoryKeys(TfrmMain *desk)
        : QObject(desk->sgHistory)
        , FDesk(desk)
    {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_F2)
            return false;
        const QModelIndex current = FDesk->sgHistory->currentIndex();
        if (current.isValid())
            FDesk->sgHistoryDblClick(current);
        return true;
    }

private:
    TfrmMain *FDesk;
};

// The room box shows the room chosen last; a number typed into it replaces that room
// rather than being added to its end, however the focus came there.
class SelectOnFocus : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            auto *combo = static_cast<QComboBox *>(watched);
            QTimer::singleShot(0, combo, [combo] {
                if (combo->lineEdit() != nullptr && combo->hasFocus())
                    combo->lineEdit()->selectAll();
            });
        }
        return false;
    }
};

QShortcut *NewShortcut(TfrmMain *desk, const QKeySequence &keys)
{
    auto *shortcut = new QShortcut(keys, desk);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

} // namespace

void InstallDeskKeys(TfrmMain *desk)
{
    ReceiptEditor *editor = desk->Editor;
    GiveShortcut(editor->btnOnlyAdd, QKeySequence(Qt::CTRL | Qt::Key_N));
    GiveShortcut(editor->btnAddPrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    GiveShortcut(editor->btnEdit, QKeySequence(Qt::CTRL | Qt::Key_S));
    GiveShortcut(editor->btnClean, QKeySequence(Qt::CTRL | Qt::Key_L));
    GiveShortcut(desk->btnPreviewReceipt, QKeySequence(Qt::Key_F9));
    GiveShortcut(desk->btnPrintReceipt, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    GiveShortcut(desk->grpHistory->btnSaveReceiptPdf, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    // F5 reloads every list the desk shows from the database.
    QObject::connect(NewShortcut(desk, QKeySequence(Qt::Key_F5)), &QShortcut::activated, desk, [desk] {
        desk->Editor->imgRefreshRoom->click();
        desk->Editor->imgRefreshRemarkMain->click();
        desk->grpHistory->imgRefreshTemplate->click();
        desk->LoadReceiptList();
    });
    // Ctrl+F goes to the search of the history from anywhere on the desk.
    QObject::connect(NewShortcut(desk, QKeySequence(Qt::CTRL | Qt::Key_F)), &QShortcut::activated, desk, [desk] {
        desk->grpHistory->edtSearch->setFocus(Qt::ShortcutFocusReason);
        desk->grpHistory->edtSearch->selectAll();
    });
    // F10 opens the first menu, from where the arrows reach every entry.
    QObject::connect(NewShortcut(desk, QKeySequence(Qt::Key_F10)), &QShortcut::activated, desk, [desk] {
        for (QAction *menu : desk->mm1->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                desk->mm1->setActiveAction(menu);
                return;
            }
        }
    });

    desk->sgHistory->installEventFilter(new HistoryKeys(desk));
    // Delete on a stored receipt asks, as the list's own menu entry does.
    QAction *deleteEntry = desk->grpHistory->mniDeleteSelectReceipt;
    deleteEntry->setShortcut(QKeySequence::Delete);
    deleteEntry->setShortcutContext(Qt::WidgetShortcut);
    desk->sgHistory->addAction(deleteEntry);

    editor->cbbRoomNo->installEventFilter(new SelectOnFocus(editor->cbbRoomNo));
}
