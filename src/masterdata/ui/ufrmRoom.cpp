/*
 * Keeps the rooms with their price and deposit. Showing the window calls LoadRoomList, which
 * numbers the rows from 1 and puts the record count into the list's title. A click copies the row
 * into the shared SelectedRoom and into the three fields. Add and change read the trimmed fields
 * into SelectedRoom and let RoomInputProblem judge them, stopping with its message in a box before
 * any database call. Delete uses the id of the row clicked last. Key presses on the two amount
 * fields pass through eventFilter, so only characters that AcceptsNumberKey allows reach them.
 */
#include "ufrmRoom.h"

#include "common/MessageBoxes.h"
#include "core/NumberInput.h"
#include "core/StringGridModel.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "masterdata/RoomHelper.h"
#include "masterdata/SelectedRecords.h"
#include "masterdata/ui/ListGridHelper.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

enum RoomColumn { ColumnNumber, ColumnId, ColumnRoomNo, ColumnPrice, ColumnDeposit, RoomColumnCount };

// Amount fields start at "0", the same value ClearRoomFields puts back. They are right-aligned
// like the price and deposit columns.
QLineEdit *NewAmountEdit(const char *name, QWidget *parent)
{
    auto *edit = Named(new QLineEdit(QStringLiteral("0"), parent), name);
    edit->setFixedHeight(26);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = edit->font();
    font.setPixelSize(15);
    edit->setFont(font);
    FitWidestAmount(edit);
    return edit;
}

QLabel *NewFieldLabel(const QString &text, const char *name, const QLabel *like, QWidget *parent)
{
    // Font and style sheet come from like, the frame's name label, so the added labels match it.
    auto *label = Named(new QLabel(text, parent), name);
    label->setFont(like->font());
    label->setStyleSheet(like->styleSheet());
    return label;
}

} // namespace

TfrmRoom::TfrmRoom(QWidget *parent)
    : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmRoom"));
    setWindowTitle(QStringLiteral("房间信息"));
    sgList->setAccessibleName(QStringLiteral("房间列表"));
    resize(884, 561);
    grpCtrl->setFixedHeight(143);
    layout()->setSpacing(5);
    gbList->layout()->setContentsMargins(5, 5, 5, 5);

    lblName->setText(QStringLiteral("房号"));
    edtName->setFixedWidth(120);
    lbl6 = NewFieldLabel(QStringLiteral("房价"), "lbl6", lblName, grpCtrl);
    edtPrice = NewAmountEdit("edtPrice", grpCtrl);
    lblUnit = NewFieldLabel(QStringLiteral("押金"), "lblUnit", lblName, grpCtrl);
    edtDeposit = NewAmountEdit("edtDeposit", grpCtrl);
    AddEditField(lbl6, edtPrice);
    AddEditField(lblUnit, edtDeposit);
    // Only these two edits are filtered. eventFilter checks watched, so other widgets pass through
    // untouched.
    edtPrice->installEventFilter(this);
    edtDeposit->installEventFilter(this);

    InitRoomGrid();
    FormCreate();
}

void TfrmRoom::InitRoomGrid()
{
    StringGridModel *model = GridModel();
    model->SetHeaderLabels({QStringLiteral("序号"), QStringLiteral("ID"), QStringLiteral("房号"),
                            QStringLiteral("房费"), QStringLiteral("押金")});
    model->SetNumericColumn(ColumnNumber);
    model->SetNumericColumn(ColumnId);
    model->SetNumericColumn(ColumnPrice);
    model->SetNumericColumn(ColumnDeposit);
    sgList->setColumnWidth(ColumnNumber, 60);
    sgList->hideColumn(ColumnId);
    // Room number, price and deposit get 150 pixels each. The loop runs up to RoomColumnCount, so
    // a column added before it gets the same width.
    for (int column = ColumnRoomNo; column < RoomColumnCount; ++column)
        sgList->setColumnWidth(column, 150);
}

Qt::Alignment TfrmRoom::sgListGetAlignment(int column) const
{
    // For example, column 3 (price) gives AlignRight and column 2 (room number) gives
    // AlignHCenter.
    return column == ColumnPrice || column == ColumnDeposit ? Qt::AlignRight : Qt::AlignHCenter;
}

void TfrmRoom::FormShow()
{
    LoadRoomList();
}

void TfrmRoom::LoadRoomList()
{
    const std::optional<QList<TRoom>> rooms = LoadRoomRecords();
    // Without records, an error box is shown and the grid keeps its old rows and title.
    if (!rooms) {
        ShowErrorBox(QStringLiteral("Cannot perform this operation on a closed dataset"));
        return;
    }
    QList<QStringList> rows;
    rows.reserve(rooms->size());
    for (const TRoom &room : *rooms)
        rows.append({QString::number(rows.size() + 1), room.id, room.RoomNo, room.Price, room.Deposit});
    GridModel()->SetRows(rows);
    gbList->setTitle(QStringLiteral("记录总数: ") + QString::number(rooms->size()));
}

void TfrmRoom::sgListClick()
{
    const int row = CurrentSourceRow(sgList);
    if (row < 0)
        return;
    const StringGridModel *model = GridModel();
    TRoom &room = SelectedRoom();
    room.id = model->Cell(row, ColumnId);
    room.RoomNo = model->Cell(row, ColumnRoomNo);
    room.Price = model->Cell(row, ColumnPrice);
    room.Deposit = model->Cell(row, ColumnDeposit);
    edtName->setText(room.RoomNo);
    edtPrice->setText(room.Price);
    edtDeposit->setText(room.Deposit);
    btnUpdate->setEnabled(true);
    btnDelete->setEnabled(true);
}

void TfrmRoom::ReadRoomFields()
{
    TRoom &room = SelectedRoom();
    room.RoomNo = edtName->text().trimmed();
    room.Price = edtPrice->text().trimmed();
    room.Deposit = edtDeposit->text().trimmed();
}

bool TfrmRoom::InsertRoom()
{
    return InsertRoomRecord(SelectedRoom());
}

bool TfrmRoom::UpdateRoom()
{
    return UpdateRoomRecord(SelectedRoom());
}

bool TfrmRoom::DeleteRoom()
{
    return DeleteRoomRecord(SelectedRoom().id);
}

void TfrmRoom::ClearRoomFields()
{
    edtName->clear();
    edtPrice->setText(QStringLiteral("0"));
    edtDeposit->setText(QStringLiteral("0"));
}

void TfrmRoom::btnAddClick()
{
    ReadRoomFields();
    // RoomInputProblem judges the trimmed values already stored in SelectedRoom. A refused add
    // still leaves them stored there.
    const QString problem = RoomInputProblem(SelectedRoom());
    if (!problem.isEmpty()) {
        ShowInfoBox(problem);
        ShowStatus(QStringLiteral("提示: 增加失败！"));
        return;
    }
    if (!InsertRoom()) {
        ShowStatus(QStringLiteral("提示: 增加失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 增加成功！"));
    LoadRoomList();
    ClearRoomFields();
}

void TfrmRoom::btnUpdateClick()
{
    ReadRoomFields();
    const QString problem = RoomInputProblem(SelectedRoom());
    if (!problem.isEmpty()) {
        ShowInfoBox(problem);
        ShowStatus(QStringLiteral("提示: 修改失败！"));
        return;
    }
    if (!UpdateRoom()) {
        ShowStatus(QStringLiteral("提示: 修改失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 修改成功！"));
    LoadRoomList();
    // After a change the fields are cleared, so update and delete wait for a new click.
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    ClearRoomFields();
}

void TfrmRoom::btnDeleteClick()
{
    if (!DeleteRoom()) {
        ShowStatus(QStringLiteral("提示: 删除失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 删除成功！"));
    LoadRoomList();
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    ClearRoomFields();
}

void TfrmRoom::btnCleanClick()
{
    ClearRoomFields();
}

bool TfrmRoom::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two amount fields are judged; every other event goes to the base
    // class.
    if (event->type() == QEvent::KeyPress && (watched == edtPrice || watched == edtDeposit)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Moving, deleting and the shortcuts (copy, paste, select all) type no character.
        if (key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Escape || (key->modifiers() & Qt::ControlModifier))
            return false;
        // Every character of one key event is checked against the text as it was before the key. A
        // single refused character swallows the whole event, because returning true stops it.
        const QString current = static_cast<QLineEdit *>(watched)->text();
        for (const QChar typed : key->text()) {
            if (!AcceptsNumberKey(current, typed))
                return true;
        }
    }
    // Keys that type no character, and all events of other widgets, reach the base class here.
    return TfrmBaseForm::eventFilter(watched, event);
}
