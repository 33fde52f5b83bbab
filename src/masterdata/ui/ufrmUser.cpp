#include "ufrmUser.h"

#include "common/MessageBoxes.h"
#include "core/StatusLine.h"
#include "core/StringGridModel.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/ui/FormTranslator.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/LoginHelper.h"
#include "masterdata/ui/ListGridHelper.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum UserColumn {
    ColumnNumber,
    ColumnId,
    ColumnUserName,
    ColumnRealName,
    ColumnPower,
    ColumnStatus,
    UserColumnCount
};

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
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace

TfrmUser::TfrmUser(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("用户管理"));
    setFont(PixelFont(font(), 13));

    gbCtrl = Named(new QGroupBox(QStringLiteral("编辑"), this), "gbCtrl");
    // At least as tall as the help text beside the fields needs.
    gbCtrl->setMinimumHeight(208);
    gbCtrl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblName = NewFieldLabel(QStringLiteral("用户名"), "lblName", gbCtrl);
    edtUserName = NewEdit("edtUserName", gbCtrl);
    lbl1 = NewFieldLabel(QStringLiteral("真实姓名"), "lbl1", gbCtrl);
    edtRealName = NewEdit("edtRealName", gbCtrl);
    lbl2 = NewFieldLabel(QStringLiteral("新密码"), "lbl2", gbCtrl);
    edtPWD = NewEdit("edtPWD", gbCtrl, true);
    lbl3 = NewFieldLabel(QStringLiteral("确认密码"), "lbl3", gbCtrl);
    edtConfPWD = NewEdit("edtConfPWD", gbCtrl, true);
    lbl5 = NewFieldLabel(QStringLiteral("状态"), "lbl5", gbCtrl);
    cbStatus = NewList({ValidStatus, InvalidStatus}, "cbStatus", gbCtrl);
    lbl4 = NewFieldLabel(QStringLiteral("用户权限"), "lbl4", gbCtrl);
    cbPower = NewList({AdministratorRole, OrdinaryUserRole}, "cbPower", gbCtrl);
    lblMsg = Named(new QLabel(QStringLiteral("提示"), gbCtrl), "lblMsg");
    lblMsg->setFont(PixelFont(font(), 15));
    lblMsg->setTextFormat(Qt::PlainText);
    btnClean = NewListButton(QStringLiteral("重置"), ListButton::Clean, "btnClean", gbCtrl);
    btnDelete = NewListButton(QStringLiteral("删除"), ListButton::Delete, "btnDelete", gbCtrl);
    btnUpdate = NewListButton(QStringLiteral("修改"), ListButton::Update, "btnUpdate", gbCtrl);
    btnAdd = NewListButton(QStringLiteral("增加"), ListButton::Add, "btnAdd", gbCtrl);
    btnAdd->setDefault(true);
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    lbl6 = Named(new QLabel(HelpText, gbCtrl), "lbl6");
    lbl6->setTextFormat(Qt::PlainText);
    lbl6->setFixedWidth(228);
    lbl6->setContentsMargins(8, 6, 8, 6);
    lbl6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl6->setFont(PixelFont(font(), 12));
    lbl6->setStyleSheet(QStringLiteral("QLabel { color: #1d4e89; background-color: #f3f7fc;"
                                       " border: 1px solid #c9d8ea; border-radius: 3px; }"));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(edtUserName, 0, 1);
    fields->addWidget(lbl1, 0, 2);
    fields->addWidget(edtRealName, 0, 3);
    fields->addWidget(lbl2, 1, 0);
    fields->addWidget(edtPWD, 1, 1);
    fields->addWidget(lbl3, 1, 2);
    fields->addWidget(edtConfPWD, 1, 3);
    fields->addWidget(lbl5, 2, 0);
    fields->addWidget(cbStatus, 2, 1);
    fields->addWidget(lbl4, 2, 2);
    fields->addWidget(cbPower, 2, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->setSpacing(10);
    buttonsRow->addStretch(1);
    for (QPushButton *button : {btnClean, btnDelete, btnUpdate, btnAdd})
        buttonsRow->addWidget(button);

    auto *editColumn = new QVBoxLayout;
    editColumn->setSpacing(6);
    editColumn->addLayout(fields);
    editColumn->addWidget(lblMsg);
    editColumn->addLayout(buttonsRow);

    auto *editArea = new QHBoxLayout(gbCtrl);
    editArea->setContentsMargins(12, 6, 8, 8);
    editArea->setSpacing(12);
    editArea->addLayout(editColumn, 1);
    editArea->addWidget(lbl6);

    gbList = Named(new QGroupBox(QStringLiteral("已有用户"), this), "gbList");
    sgList = Named(new QTableView(gbList), "sgList");
    FGridModel = new StringGridModel(this);
    SetupListGrid(sgList, FGridModel);
    auto *listArea = new QVBoxLayout(gbList);
    listArea->setContentsMargins(5, 5, 5, 5);
    listArea->addWidget(sgList);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(gbCtrl);
    layout->addWidget(gbList, 1);
    resize(785, 636);

    setTabOrder(edtUserName, edtRealName);
    setTabOrder(edtRealName, edtPWD);
    setTabOrder(edtPWD, edtConfPWD);
    setTabOrder(edtConfPWD, cbStatus);
    setTabOrder(cbStatus, cbPower);
    setTabOrder(cbPower, btnAdd);
    setTabOrder(btnAdd, btnUpdate);
    setTabOrder(btnUpdate, btnDelete);
    setTabOrder(btnDelete, btnClean);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmUser::btnAddClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmUser::btnUpdateClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmUser::btnDeleteClick);
    connect(btnClean, &QPushButton::clicked, this, &TfrmUser::btnCleanClick);
    connect(sgList, &QTableView::clicked, this, &TfrmUser::sgListClick);
    InstallEscapeCloses(this);

    InitUserGrid();
    TranslateForm(this);
    tmrAutoHideMsg = new StatusLine(
        lblMsg->text(), [this](const QString &text) { lblMsg->setText(text); }, this);
}

void TfrmUser::InitUserGrid()
{
    FGridModel->SetHeaderLabels({QStringLiteral("序号"), QStringLiteral("ID"), QStringLiteral("用户名"),
                                 QStringLiteral("真实姓名"), QStringLiteral("用户权限"),
                                 QStringLiteral("状态")});
    FGridModel->SetNumericColumn(ColumnNumber);
    FGridModel->SetNumericColumn(ColumnId);
    FGridModel->SetDefaultAlignment(Qt::AlignLeft);
    FGridModel->SetColumnAlignment(ColumnNumber, Qt::AlignHCenter);
    sgList->setColumnWidth(ColumnNumber, 60);
    sgList->hideColumn(ColumnId);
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
    FGridModel->SetRows(rows);
}

void TfrmUser::ResetUserForm()
{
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

void TfrmUser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmUser::keyPressEvent(QKeyEvent *event)
{
    if (!PressDefaultButton(this, event, btnAdd))
        QWidget::keyPressEvent(event);
}

void TfrmUser::FormShow()
{
    LoadUserList();
    btnAdd->setEnabled(IsAdministrator());
}

void TfrmUser::sgListClick()
{
    const int row = CurrentSourceRow(sgList);
    if (row < 0)
        return;
    cbPower->setEnabled(false);
    cbStatus->setEnabled(false);
    edtUserName->setEnabled(false);

    FID = FGridModel->Cell(row, ColumnId);
    const QString userName = FGridModel->Cell(row, ColumnUserName);
    edtUserName->setText(userName);
    edtRealName->setText(FGridModel->Cell(row, ColumnRealName));
    SetComboBoxItemIndex(cbPower, FGridModel->Cell(row, ColumnPower));
    SetComboBoxItemIndex(cbStatus, FGridModel->Cell(row, ColumnStatus));

    btnAdd->setEnabled(false);
    const TCurrentUser &operatorUser = CurrentUser();
    const UserRights rights = RightsOnAccount(operatorUser.Power, operatorUser.UserName, userName);
    cbPower->setEnabled(rights.RoleAndStatus);
    cbStatus->setEnabled(rights.RoleAndStatus);
    btnUpdate->setEnabled(rights.Modify);
    btnDelete->setEnabled(rights.Delete);
}

UserInput TfrmUser::ReadUserInput() const
{
    UserInput input;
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
    tmrAutoHideMsg->ShowMessage(UserOutcomeText(outcome, action), true);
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
    return outcome == UserOutcome::Ok;
}

void TfrmUser::btnAddClick()
{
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
    if (!ShowOutcome(DeleteUser(FID, CurrentUser()), UserAction::Delete))
        return;
    LoadUserList();
    ResetUserForm();
}

void TfrmUser::btnCleanClick()
{
    ResetUserForm();
}
