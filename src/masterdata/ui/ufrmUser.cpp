/*
 * Manages the desk's accounts in a grid-style edit area with a help note beside it. Showing the
 * window loads the accounts and enables add only for an administrator. Clicking a row locks the
 * user name, fills the fields and stores the account's id in FID. It also sets role, status,
 * update and delete as RightsOnAccount allows for the current operator and that account. The
 * buttons hand the field values, FID and CurrentUser to AddUser, ModifyUser or DeleteUser, and
 * ShowOutcome reports the result. Only on success is the list reloaded and the form reset.
 */
#include "ufrmUser.h"

#include "common/MessageBoxes.h"
#include "core/StringGridModel.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/ui/ControlBuilder.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/LoginHelper.h"
#include "masterdata/ui/ListGridHelper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The hidden ColumnId holds the account id that sgListClick copies into FID.
enum UserColumn {
    ColumnNumber,
    ColumnId,
    ColumnUserName,
    ColumnRealName,
    ColumnPower,
    ColumnStatus,
    UserColumnCount
};

// Shown as plain text in the note beside the fields.
const QString HelpText = QStringLiteral("用户帐号管理提示:\n\n"
                                        "1、admin（最高级管理员）\n"
                                        "     可以管理所有的用户帐号\n\n"
                                        "2、普通管理员\n"
                                        "     可以管理除 admin 外的用户帐号\n\n"
                                        "3、普通用户\n"
                                        "     只能管理自己的帐号");

QLabel *NewFieldLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = Named(new QLabel(text, parent), name);
    // Labels use 15-pixel type and are aligned right, so they sit against their fields in the
    // grid.
    label->setFont(PixelFont(parent->font(), 15));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *NewEdit(const char *name, QWidget *parent, bool password = false)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setMinimumWidth(170);
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    return edit;
}

QComboBox *NewList(const QStringList &items, const char *name, QWidget *parent)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    // Both lists start on their first item, the same item ResetUserForm returns them to.
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace

TfrmUser::TfrmUser(QWidget *parent)
    : TfrmBaseForm(parent, EditFields::Grid)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("用户管理"));
    sgList->setAccessibleName(QStringLiteral("用户列表"));

    grpCtrl->setObjectName(QStringLiteral("gbCtrl"));
    // At least as tall as the help text beside the fields needs.
    grpCtrl->setMinimumHeight(208);
    lblName->setText(QStringLiteral("用户名"));
    edtName->setObjectName(QStringLiteral("edtUserName"));
    lbl1 = NewFieldLabel(QStringLiteral("真实姓名"), "lbl1", grpCtrl);
    edtRealName = NewEdit("edtRealName", grpCtrl);
    lbl2 = NewFieldLabel(QStringLiteral("新密码"), "lbl2", grpCtrl);
    edtPWD = NewEdit("edtPWD", grpCtrl, true);
    lbl3 = NewFieldLabel(QStringLiteral("确认密码"), "lbl3", grpCtrl);
    edtConfPWD = NewEdit("edtConfPWD", grpCtrl, true);
    lbl5 = NewFieldLabel(QStringLiteral("状态"), "lbl5", grpCtrl);
    cbStatus = NewList({ValidStatus, InvalidStatus}, "cbStatus", grpCtrl);
    lbl4 = NewFieldLabel(QStringLiteral("用户权限"), "lbl4", grpCtrl);
    cbPower = NewList({AdministratorRole, OrdinaryUserRole}, "cbPower", grpCtrl);
    AddEditField(lbl1, edtRealName);
    AddEditField(lbl2, edtPWD);
    AddEditField(lbl3, edtConfPWD);
    AddEditField(lbl5, cbStatus);
    AddEditField(lbl4, cbPower);
    // Here the clean button resets the whole form, including the locks and the buttons, not only
    // the text fields.
    btnClean->setText(QStringLiteral("重置"));

    lbl6 = Named(new QLabel(HelpText, grpCtrl), "lbl6");
    lbl6->setTextFormat(Qt::PlainText);
    lbl6->setFixedWidth(228);
    lbl6->setContentsMargins(8, 6, 8, 6);
    lbl6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl6->setFont(PixelFont(font(), 12));
    lbl6->setStyleSheet(QStringLiteral("QLabel { color: #1d4e89; background-color: #f3f7fc;"
                                       " border: 1px solid #c9d8ea; border-radius: 3px; }"));
    AddEditNote(lbl6);

    gbList->setTitle(QStringLiteral("已有用户"));
    gbList->layout()->setContentsMargins(5, 5, 5, 5);
    layout()->setSpacing(8);
    resize(785, 636);

    // The tab order is set by hand for the name field and every added field, then continues into
    // the buttons.
    setTabOrder(edtUserName, edtRealName);
    setTabOrder(edtRealName, edtPWD);
    setTabOrder(edtPWD, edtConfPWD);
    setTabOrder(edtConfPWD, cbStatus);
    setTabOrder(cbStatus, cbPower);
    // The buttons as the eye meets them, left to right, as in the rooms and remarks.
    setTabOrder(cbPower, btnClean);
    setTabOrder(btnClean, btnDelete);
    setTabOrder(btnDelete, btnUpdate);
    setTabOrder(btnUpdate, btnAdd);

    InitUserGrid();
    FormCreate();
}

void TfrmUser::InitUserGrid()
{
    StringGridModel *model = GridModel();
    model->SetHeaderLabels({QStringLiteral("序号"), QStringLiteral("ID"), QStringLiteral("用户名"),
                            QStringLiteral("真实姓名"), QStringLiteral("用户权限"), QStringLiteral("状态")});
    model->SetNumericColumn(ColumnNumber);
    model->SetNumericColumn(ColumnId);
    sgList->setColumnWidth(ColumnNumber, 60);
    sgList->hideColumn(ColumnId);
    // Every visible column after the running number gets 150 pixels, up to UserColumnCount.
    for (int column = ColumnUserName; column < UserColumnCount; ++column)
        sgList->setColumnWidth(column, 150);
}

void TfrmUser::LoadUserList()
{
    const std::optional<QList<TUser>> users = LoadUserRecords();
    if (!users) {
        ShowErrorBox(QStringLiteral("Cannot perform this operation on a closed dataset"));
        return;
    }
    QList<QStringList> rows;
    rows.reserve(users->size());
    for (const TUser &user : *users)
        rows.append({QString::number(rows.size() + 1), user.id, user.UserName, user.RealName, user.Power,
                     user.Status});
    // Unlike the room list, the title is left alone here and keeps the fixed text set in the
    // constructor.
    GridModel()->SetRows(rows);
}

void TfrmUser::ResetUserForm()
{
    // Add follows the operator's role. Update and delete wait for a row click. The name field and
    // both lists are unlocked again for a new account.
    btnAdd->setEnabled(IsAdministrator());
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    edtUserName->setEnabled(true);
    cbStatus->setEnabled(true);
    cbPower->setEnabled(true);
    edtUserName->clear();
    edtRealName->clear();
    edtPWD->clear();
    edtConfPWD->clear();
    cbPower->setCurrentIndex(0);
    cbStatus->setCurrentIndex(0);
}

void TfrmUser::FormShow()
{
    LoadUserList();
    // FormShow does not call ResetUserForm, so add is switched by role here as well.
    btnAdd->setEnabled(IsAdministrator());
}

void TfrmUser::sgListClick()
{
    const int row = CurrentSourceRow(sgList);
    if (row < 0)
        return;
    // All three are locked first. The role and status lists are then re-enabled only if the rights
    // allow it; the user name stays locked until a reset.
    cbPower->setEnabled(false);
    cbStatus->setEnabled(false);
    edtUserName->setEnabled(false);

    FID = GridModel()->Cell(row, ColumnId);
    const QString userName = GridModel()->Cell(row, ColumnUserName);
    edtUserName->setText(userName);
    edtRealName->setText(GridModel()->Cell(row, ColumnRealName));
    SetComboBoxItemIndex(cbPower, GridModel()->Cell(row, ColumnPower));
    SetComboBoxItemIndex(cbStatus, GridModel()->Cell(row, ColumnStatus));

    // Add stays off while an existing account is shown, and only a reset turns it back on.
    btnAdd->setEnabled(false);
    const TCurrentUser &operatorUser = CurrentUser();
    // Rights come from the operator's role and user name and from the clicked account's name. Each
    // right switches only its own controls.
    const UserRights rights = RightsOnAccount(operatorUser.Power, operatorUser.UserName, userName);
    cbPower->setEnabled(rights.RoleAndStatus);
    cbStatus->setEnabled(rights.RoleAndStatus);
    btnUpdate->setEnabled(rights.Modify);
    btnDelete->setEnabled(rights.Delete);
}

UserInput TfrmUser::ReadUserInput() const
{
    UserInput input;
    // Texts are taken as typed, not trimmed, unlike in the room and remark windows.
    input.UserName = edtUserName->text();
    input.RealName = edtRealName->text();
    input.Password = edtPWD->text();
    input.ConfirmPassword = edtConfPWD->text();
    input.Power = cbPower->currentText();
    input.Status = cbStatus->currentText();
    return input;
}

bool TfrmUser::ShowOutcome(UserOutcome outcome, UserAction action)
{
    ShowStatus(UserOutcomeText(outcome, action));
    // Focus moves to the field the outcome names. Any other outcome leaves the focus where it is.
    switch (outcome) {
    case UserOutcome::EmptyUserName:
    case UserOutcome::UserNameExists:
        edtUserName->setFocus();
        break;
    case UserOutcome::EmptyRealName:
    case UserOutcome::RealNameExists:
        edtRealName->setFocus();
        break;
    default:
        break;
    }
    // Only UserOutcome::Ok counts as done; every other outcome stops the caller before it reloads.
    return outcome == UserOutcome::Ok;
}

void TfrmUser::btnAddClick()
{
    // A failed add leaves the form and the list as they were, so the input can be mended.
    if (!ShowOutcome(AddUser(ReadUserInput(), CurrentUser()), UserAction::Add))
        return;
    LoadUserList();
    ResetUserForm();
}

void TfrmUser::btnUpdateClick()
{
    if (!ShowOutcome(ModifyUser(FID, ReadUserInput(), CurrentUser()), UserAction::Modify))
        return;
    LoadUserList();
    ResetUserForm();
}

void TfrmUser::btnDeleteClick()
{
    // Delete works from FID, the row clicked last; the fields' contents play no part.
    if (!ShowOutcome(DeleteUser(FID, CurrentUser()), UserAction::Delete))
        return;
    LoadUserList();
    ResetUserForm();
}

void TfrmUser::btnCleanClick()
{
    ResetUserForm();
}
