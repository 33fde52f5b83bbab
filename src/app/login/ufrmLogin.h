#pragma once

#include <QDialog>

#include <functional>

class PictureBox;
class PictureButton;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The full-screen login that opens the desk. Only a valid account with the right password
// gets past it; Escape or the close picture ends the program instead.
class TfrmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    PictureBox *imgBackground = nullptr;
    QFrame *spnlLoginUI = nullptr;
    PictureBox *imgLoginUI = nullptr;
    QLabel *sLabel1 = nullptr;
    QLabel *sLabel2 = nullptr;
    QLabel *sLabel3 = nullptr;
    QComboBox *cbUserName = nullptr;
    QLineEdit *edtPWD = nullptr;
    PictureButton *imgLogin = nullptr;
    PictureButton *imgExit = nullptr;
    QLabel *lblSqlServer = nullptr;
    QAction *actLogin = nullptr;

    // Set once the accounts are in the user combo, right after the first frame.
    bool UsersListed = false;

    void actLoginExecute();
    void imgExitClick();
    void lblSqlServerClick();
    // Runs a function right after the window's first frame, for work the operator need not
    // wait for to see the login. Called before the window is shown.
    void AfterFirstFrame(std::function<void()> run);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void ListUsers();
    bool FormKeyPress(const QKeyEvent *event);
    void CreateControls();
    void CentreLoginPanel();
    void FitTranslatedLabels();
    void ShowRemoteConnectionWindow();
};

// Fills the combo with the accounts that may log in and proposes the last login name,
// even when that account is gone: it only fails at the check.
void BindUserCombo(QComboBox *combo);

// Shows the login modally and destroys it in every case; true when the operator got in.
bool ShowLoginDialog(TfrmLogin *form);
