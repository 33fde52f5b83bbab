/*
 * Builds the restore window and restores a chosen .bak file. btnRestoreClick checks three things
 * in order: the administrator role, the operator's confirmation, and that the edit names an
 * existing file. Only then does it disable the button and call
 * RestoreDatabaseHoldingTheFolderAlone with the progress shower. On failure, lblMsg gets the
 * reason. On success, the exit backup is suppressed, the operator is told to restart, and
 * EndProgram runs.
 */
#include "ufrmDatabaseRestore.h"

#include "common/MessageBoxes.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/ui/MaintenanceWindow.h"
#include "masterdata/CurrentUser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDatabaseRestore::TfrmDatabaseRestore(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDatabaseRestore"));
    setWindowTitle(QStringLiteral("还原数据"));

    lbl1 = Named(
        new QLabel(QStringLiteral("还原数据是指在当前数据意外损坏时，可以使用原先备份的数据进行还原，\r\n"
                                  "在每次关闭软件时会自动备份一次数据！\r\n\r\n"
                                  "注意：还原数据会将当前软件中所有的数据恢复到备份时的状态！请谨慎操作！"),
                   this),
        "lbl1");
    lbl2 = Named(new QLabel(QStringLiteral("还原文件"), this), "lbl2");
    edtPath = Named(new QLineEdit(this), "edtPath");
    edtPath->setMinimumWidth(400);
    imgSelect = Named(new QToolButton(this), "imgSelect");
    imgSelect->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    imgSelect->setToolTip(QStringLiteral("选择图片"));
    imgSelect->setCursor(Qt::PointingHandCursor);
    imgSelect->setAutoRaise(true);
    imgSelect->setAccessibleName(QStringLiteral("选择还原文件"));
    lbl2->setBuddy(edtPath);
    lblMsg = Named(new QLabel(QStringLiteral("提示"), this), "lblMsg");
    lblMsg->setTextFormat(Qt::PlainText);
    // Word wrap is on because a failure reason is appended to the message and can run long.
    lblMsg->setWordWrap(true);
    pbCopy = Named(new QProgressBar(this), "pbCopy");
    pbCopy->hide();
    btnRestore = Named(new QPushButton(QStringLiteral("还原"), this), "btnRestore");
    btnOpen = Named(new QPushButton(QStringLiteral("打开备份目录"), this), "btnOpen");
    btnClose = Named(new QPushButton(QStringLiteral("退出"), this), "btnClose");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(lbl2);
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(imgSelect);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {btnRestore, btnOpen, btnClose})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(lbl1);
    layout->addLayout(pathRow);
    layout->addWidget(lblMsg);
    layout->addWidget(pbCopy);
    layout->addLayout(buttons);

    // The dialog opens in the backup folder and lists only *.bak files; it returns an empty string
    // on cancel.
    ChooseFile = [](QWidget *owner) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("选择 Logo 图片"), BackupFolder(),
                                            QStringLiteral("bak (*.bak)"));
    };
    // exit(0) ends the event loop with code 0.
    EndProgram = [] {
        QCoreApplication::exit(0);
    };

    connect(imgSelect, &QToolButton::clicked, this, &TfrmDatabaseRestore::imgSelectClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmDatabaseRestore::btnRestoreClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmDatabaseRestore::btnOpenClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    InstallEscapeCloses(this);

    TranslateForm(this);
    // The size is fixed after translation from the size hint, never smaller than 560 by 250.
    setFixedSize(sizeHint().expandedTo(QSize(560, 250)));
}

void TfrmDatabaseRestore::imgSelectClick()
{
    const QString file = ChooseFile ? ChooseFile(this) : QString();
    // A cancel keeps whatever path was already in the edit; a chosen path is trimmed before it is
    // shown.
    if (!file.isEmpty())
        edtPath->setText(file.trimmed());
}

void TfrmDatabaseRestore::btnRestoreClick()
{
    // The role first: someone who may not restore is not even asked.
    if (CurrentUser().Power != AdministratorRole) {
        lblMsg->setText(TranslateText(QStringLiteral("提示：只有管理员才能还原数据")) + QLatin1Char(' ')
                        + MessageTime());
        return;
    }
    // Answering no returns without any message.
    if (!ConfirmBox(QStringLiteral("还原数据会将当前软件中所有的数据恢复到备份时的状态，且不能恢复！\r\r"
                                   "先【是】执行操作，选【否】取消操作")))
        return;
    // The edit is read at this point, so a path typed by hand counts as much as a chosen one. An
    // empty path, a folder or a missing file is refused.
    const QString path = edtPath->text().trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        lblMsg->setText(TranslateText(QStringLiteral("提示：请选择备份文件进行还原")) + QLatin1Char(' ')
                        + MessageTime());
        return;
    }

    // The button is disabled for the copy. The shower lets only painting events through, so no
    // second click arrives during it.
    btnRestore->setEnabled(false);
    MaintenanceOutcome outcome;
    {
        // This is scoped so the bar is hidden again before the outcome is handled.
        CopyProgressShower progress(pbCopy);
        outcome = RestoreDatabaseHoldingTheFolderAlone(path, BackupFolder(), QDateTime::currentDateTime(),
                                                       [&progress](int done, int total) { progress(done, total); });
    }
    btnRestore->setEnabled(true);
    if (!outcome.Ok) {
        // The reason follows the text directly, with no time added.
        lblMsg->setText(TranslateText(QStringLiteral("提示：还原数据失败！")) + outcome.Reason);
        return;
    }
    // This is called before the program ends, so the backup that runs when the desk closes is
    // skipped for this run.
    SuppressExitBackup();
    ShowInfoBox(QStringLiteral("提示：还原数据成功，请重新运行程序！"));
    // Without EndProgram, the window stays open after the message.
    if (EndProgram)
        EndProgram();
}

void TfrmDatabaseRestore::btnOpenClick()
{
    // The folder opened is the current backup folder, not the folder of the file in the edit.
    OpenBackupFolderOrSay(BackupFolder());
}
