#pragma once

#include <QDialog>

#include <functional>
#include <vector>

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
    // Created with the live controls (ControlsLive), which may follow the first frame.
    QComboBox *cbUserName = nullptr;
    QLineEdit *edtPWD = nullptr;
    PictureButton *imgLogin = nullptr;
    PictureButton *imgExit = nullptr;
    QLabel *lblSqlServer = nullptr;
    QAction *actLogin = nullptr;

    // Set once the accounts are in the user combo, right after the first frame.
    bool UsersListed = false;
    // Set once the panel's controls are shown and sized (FormCreate).
    bool ControlsLive = false;

    void actLoginExecute();
    void imgExitClick();
    void lblSqlServerClick();
    // Runs a function right after the first frame that shows the live controls: the
    // window's first frame, or the one after it when the kept panel stood in for them.
    // Called before the window is shown.
    void AfterLiveFrame(std::function<void()> run);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool StoodIn = false;
    bool SnapshotKept = false;
    std::vector<std::function<void()>> FAfterLive;

    void FormCreate();
    void FormShow();
    void ListUsers();
    bool FormKeyPress(const QKeyEvent *event);
    void CreateControls();
    void CentreLoginPanel();
    void FitTranslatedLabels();
    QList<QWidget *> PanelControls() const;
    QString PanelSnapshotName() const;
    void CreateFields();
    void MakeControlsLive();
    void KeepPanelSnapshot();
    void ShowRemoteConnectionWindow();
};

// Fills the combo with the accounts that may log in and proposes the last login name,
// even when that account is gone: it only fails at the check.
void BindUserCombo(QComboBox *combo);

// Shows the login modally and destroys it in every case; true when the operator got in.
bool ShowLoginDialog(TfrmLogin *form);
