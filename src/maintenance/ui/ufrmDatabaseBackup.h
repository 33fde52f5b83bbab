#pragma once

#include "maintenance/Backups.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// A copy of the database on demand, into the backup folder the operator chose. The same
// copy runs every time the desk closes.
class TfrmDatabaseBackup : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmDatabaseBackup(QWidget *parent = nullptr);

    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtPath = nullptr;
    QToolButton *imgSelect = nullptr;
    QLabel *lblMsg = nullptr;
    QProgressBar *pbCopy = nullptr;
    QPushButton *btnBackup = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnClose = nullptr;

    // The folder chooser; tests answer in its place. Empty: cancelled.
    std::function<QString(QWidget *parent, const QString &current)> ChooseFolder;

    // The backup into BackupFolder(), its outcome in lblMsg (the reason of a failure in
    // its tooltip). The close of the desk runs it on the hidden window.
    MaintenanceOutcome btnBackupClick();
    void imgSelectClick();
    void btnOpenClick();

protected:
    void showEvent(QShowEvent *event) override;
};
