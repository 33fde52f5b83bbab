#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Puts a backup back in place of the database, for an administrator, after a question.
// The chosen file is checked first and the current data are kept in the backup folder;
// after a restore the program ends, and the next start opens the restored data.
class TfrmDatabaseRestore : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmDatabaseRestore(QWidget *parent = nullptr);

    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtPath = nullptr;
    QToolButton *imgSelect = nullptr;
    QLabel *lblMsg = nullptr;
    QProgressBar *pbCopy = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnClose = nullptr;

    // The file chooser ("dlg"); tests answer in its place. Empty: cancelled.
    std::function<QString(QWidget *parent)> ChooseFile;
    // Ends the program after a restore; tests record it instead.
    std::function<void()> EndProgram;

    void imgSelectClick();
    void btnRestoreClick();
    void btnOpenClick();
};
