#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class StringGridModel;

// The receipt templates of the template folder. A double click asks for a template to be
// opened in the designer; opening it is the owner's business, so this window knows
// nothing of the report engine.
class TfrmTemplate : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmTemplate(QWidget *parent = nullptr);

    QLabel *lbl4 = nullptr;
    QTableView *sg = nullptr;
    StringGridModel *sgModel = nullptr;
    QPushButton *btnOpenFolder = nullptr;
    QPushButton *btnRefresh = nullptr;

    void LoadTemplateGrid();
    void sgDblClick(const QModelIndex &index);
    void btnOpenFolderClick();
    void btnRefreshClick();

Q_SIGNALS:
    // The file of the template double-clicked in the list, in the template folder; it may
    // have been removed since the list was read.
    void TemplateOpenRequested(const QString &filePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sgResize();

    bool FPlaced = false;
};
