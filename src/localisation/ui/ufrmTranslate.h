#pragma once

#include <QWidget>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class TranslationTableModel;

// The custom text editor: the operator's own words for the texts of the current language.
// Changes show in windows opened afterwards.
class TfrmTranslate : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmTranslate(QWidget *parent = nullptr);

    QLabel *lbl1 = nullptr;
    QTableView *sg = nullptr;
    TranslationTableModel *sgModel = nullptr;
    QPushButton *btnRefresh = nullptr;

    void LoadList();
    void sgDblClick(const QModelIndex &index);
};
