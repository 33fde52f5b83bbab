#pragma once

#include "masterdata/UserHelper.h"
#include "masterdata/ui/ufrmBaseForm.h"

class QComboBox;

// The accounts of the desk: added by administrators, changed and deleted as the role of
// the operator allows (see RightsOnAccount). Opened from "系统功能" → "用户管理".
class TfrmUser : public TfrmBaseForm
{
    Q_OBJECT

public:
    explicit TfrmUser(QWidget *parent = nullptr);

    // The frame's name field, which holds the user name here.
    QLineEdit *const &edtUserName = edtName;
    QLabel *lbl1 = nullptr;
    QLineEdit *edtRealName = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtPWD = nullptr;
    QLabel *lbl3 = nullptr;
    QLineEdit *edtConfPWD = nullptr;
    QLabel *lbl5 = nullptr;
    QComboBox *cbStatus = nullptr;
    QLabel *lbl4 = nullptr;
    QComboBox *cbPower = nullptr;
    QLabel *lbl6 = nullptr;

    QString SelectedUserId() const { return FID; }

    void InitUserGrid();
    void LoadUserList();
    void ResetUserForm();

    void FormShow() override;
    void sgListClick() override;
    void btnAddClick() override;
    void btnUpdateClick() override;
    void btnDeleteClick() override;
    void btnCleanClick() override;

private:
    UserInput ReadUserInput() const;
    // Shows the outcome on the status line and puts the cursor where the input needs
    // mending; true when the action was done.
    bool ShowOutcome(UserOutcome outcome, UserAction action);

    QString FID; // the account row clicked last
};
