#pragma once

#include <QWidget>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusLine;
class StringGridModel;

// The frame of the small list-and-edit windows (rooms, remarks, accounts): an edit area
// with a status line and the buttons "清空", "删除", "修改", "增加" above the list of the
// table's rows. It is never shown by itself: each window builds on it, fills in the
// grid's columns and the buttons' work, and ends its constructor with its FormCreate.
class TfrmBaseForm : public QWidget
{
    Q_OBJECT

public:
    QGroupBox *grpCtrl = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *edtName = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClean = nullptr;
    QGroupBox *gbList = nullptr;
    QTableView *sgList = nullptr;
    StatusLine *tmrAutoHideMsg = nullptr; // its timer is the child "tmrAutoHideMsg"

    // The rows behind sgList, in the database's order (sgList may show them sorted).
    StringGridModel *GridModel() const { return FGridModel; }

    virtual void FormShow() {}
    virtual void sgListClick() {}
    virtual void btnAddClick() {}
    virtual void btnUpdateClick() {}
    virtual void btnDeleteClick() {}
    virtual void btnCleanClick() {}
    // The horizontal alignment of a column; every cell is centred vertically.
    virtual Qt::Alignment sgListGetAlignment(int column) const;

protected:
    // The fields of the edit area: one row led by a wide name field in large type (a room
    // number, a remark), or labelled fields two to a line (an account).
    enum class EditFields { Row, Grid };

    explicit TfrmBaseForm(QWidget *parent, EditFields fields = EditFields::Row);

    // Translates the window once its grid has its header texts, and starts the status
    // line. Every window calls it last in its constructor.
    void FormCreate();
    // The status line's message of an action: it stays 4 to 5 seconds.
    void ShowStatus(const QString &text);

    // A window's own fields follow the name field, in the order they are added.
    void AddEditField(QWidget *label, QWidget *field);
    // A note to the right of the fields, as tall as the edit area.
    void AddEditNote(QWidget *note);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    StringGridModel *FGridModel = nullptr;
    QHBoxLayout *FEditArea = nullptr;
    QHBoxLayout *FFieldsRow = nullptr;  // EditFields::Row
    QGridLayout *FFieldsGrid = nullptr; // EditFields::Grid
    int FGridFieldCount = 0;
    // The field added last; Tab goes from it to the next one added, before the buttons.
    QWidget *FLastField = nullptr;
};
