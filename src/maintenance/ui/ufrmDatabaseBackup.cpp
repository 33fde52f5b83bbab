/*
 * Builds the backup window and runs an on-demand backup into the stored backup folder. Each time
 * the window is shown, the edit displays that folder. Choosing a folder through ChooseFolder
 * stores it with ChangeBackupFolder and then updates the edit. The backup button disables itself
 * during the copy, and a progress bar appears only if the copy runs past half a second. The button
 * then writes success or failure, followed by the time, into lblMsg.
 */
#include "ufrmDatabaseBackup.h"

#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/ui/MaintenanceWindow.h"

#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDatabaseBackup::TfrmDatabaseBackup(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDatabaseBackup"));
    setWindowTitle(QStringLiteral("备份数据"));

    lbl1 = Named(new QLabel(QStringLiteral("备份数据是将数据生成另一个文件存放，在当前数据意外损坏时，\r\n"
                                           "可以将备份的数据恢复，备份数据可以将您的损失减少到最小。\r\n"
                                           "在每次关闭软件时会自动备份一次数据！"),
                            this),
                 "lbl1");
    lbl2 = Named(new QLabel(QStringLiteral("备份目录"), this), "lbl2");
    edtPath = Named(new QLineEdit(this), "edtPath");
    edtPath->setMinimumWidth(360);
    imgSelect = Named(new QToolButton(this), "imgSelect");
    imgSelect->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    imgSelect->setToolTip(QStringLiteral("选择图片"));
    imgSelect->setCursor(Qt::PointingHandCursor);
    imgSelect->setAutoRaise(true);
    imgSelect->setAccessibleName(QStringLiteral("选择备份目录"));
    lbl2->setBuddy(edtPath);
    lblMsg = Named(new QLabel(QStringLiteral("提示"), this), "lblMsg");
    lblMsg->setTextFormat(Qt::PlainText);
    pbCopy = Named(new QProgressBar(this), "pbCopy");
    // The bar stays hidden until CopyProgressShower finds the copy slow enough to show it.
    pbCopy->hide();
    btnBackup = Named(new QPushButton(QStringLiteral("备份"), this), "btnBackup");
    btnOpen = Named(new QPushButton(QStringLiteral("备份目录"), this), "btnOpen");
    btnClose = Named(new QPushButton(QStringLiteral("退出"), this), "btnClose");
    btnBackup->setDefault(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(lbl2);
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(imgSelect);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {btnBackup, btnOpen, btnClose})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(lbl1);
    layout->addLayout(pathRow);
    layout->addWidget(lblMsg);
    layout->addWidget(pbCopy);
    layout->addLayout(buttons);

    // getExistingDirectory returns an empty string on cancel, and imgSelectClick treats that as no
    // change.
    ChooseFolder = [](QWidget *owner, const QString &current) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("选择备份目录"), current);
    };

    // The lambda drops the returned outcome; the click needs only the label update.
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
    connect(imgSelect, &QToolButton::clicked, this, &TfrmDatabaseBackup::imgSelectClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmDatabaseBackup::btnOpenClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    InstallEscapeCloses(this);

    TranslateForm(this);
    // The size is fixed after translation, so it comes from the size hint of the translated texts,
    // but it is never smaller than 520 by 230.
    setFixedSize(sizeHint().expandedTo(QSize(520, 230)));
}

void TfrmDatabaseBackup::showEvent(QShowEvent *event)
{
    // The folder is refreshed on every show, so the latest stored folder appears even if the
    // window was only hidden.
    edtPath->setText(BackupFolder());
    QWidget::showEvent(event);
}

MaintenanceOutcome TfrmDatabaseBackup::btnBackupClick()
{
    // What is typed into the edit is never read: the folder is the one chosen.
    btnBackup->setEnabled(false);
    MaintenanceOutcome outcome;
    {
        // This is scoped so the shower's destructor hides the bar before the result is written. A
        // copy that finishes in under half a second never shows the bar.
        CopyProgressShower progress(pbCopy);
        outcome = BackupIntoBackupFolder(QDateTime::currentDateTime(),
                                         [&progress](int done, int total) { progress(done, total); });
    }
    btnBackup->setEnabled(true);
    // The message is the translated text, a space and the time, for example "提示：备份数据成功 14:05:09".
    lblMsg->setText(TranslateText(outcome.Ok ? QStringLiteral("提示：备份数据成功")
                                             : QStringLiteral("提示：备份数据失败"))
                    + QLatin1Char(' ') + MessageTime());
    // On success the tooltip carries the backup file; on failure it carries the reason, so the
    // label stays short.
    lblMsg->setToolTip(outcome.Ok ? outcome.File : outcome.Reason);
    return outcome;
}

void TfrmDatabaseBackup::imgSelectClick()
{
    // Without a chooser the answer is empty and nothing changes.
    const QString folder = ChooseFolder ? ChooseFolder(this, BackupFolder()) : QString();
    if (folder.isEmpty())
        return;
    // The folder is stored first and then shown; the edit itself is never read back.
    ChangeBackupFolder(folder);
    edtPath->setText(folder);
}

void TfrmDatabaseBackup::btnOpenClick()
{
    OpenBackupFolderOrSay(BackupFolder());
}
