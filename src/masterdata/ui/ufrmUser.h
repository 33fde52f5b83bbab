#pragma once

#include "masterdata/UserHelper.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusLine;
class StringGridModel;

// The accounts of the desk: added by administrators, changed and deleted as the role of
// the operator allows (see RightsOnAccount). Opened from "系统功能" → "用户管理".
class TfrmUser : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmUser(QWidget *parent = nullptr);

    QGroupBox *gbCtrl = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *edtUserName = nullptr;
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
    QLabel *lblMsg = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClean = nullptr;
    QLabel *lbl6 = nullptr;
    QGroupBox *gbList = nullptr;
    QTableView *sgList = nullptr;
    StatusLine *tmrAutoHideMsg = nullptr; // its timer is the child "tmrAutoHideMsg"

    StringGridModel *GridModel() const { return FGridModel; }
    QString SelectedUserId() const { return FID; }

    void InitUserGrid();
    void LoadUserList();
    void ResetUserForm();

    void FormShow();
    void sgListClick();
    void btnAddClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnCleanClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    UserInput ReadUserInput() const;
    // Shows the outcome on the status line and puts the cursor where the input needs
    // mending; true when the action was done.
    bool ShowOutcome(UserOutcome outcome, UserAction action);

    StringGridModel *FGridModel = nullptr;
    QString FID; // the account row clicked last
};
