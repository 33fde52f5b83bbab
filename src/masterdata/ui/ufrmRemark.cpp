/*
 * Keeps the list of remarks in tb_Remark. Showing the window loads the names into the grid.
 * Clicking a row copies its id and name into the shared SelectedRemark record and into the name
 * field. The buttons add, change or delete a remark through the name-record helpers. Add and
 * change first read the trimmed name into SelectedRemark, so change and delete act on the id of
 * the row clicked last. Each success reloads the list and clears the field; a failure only puts
 * its message on the status line and leaves both as they were.
 */
#include "ufrmRemark.h"

#include "core/MyHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/SGridHelper.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/SelectedRecords.h"
#include "masterdata/ui/ListGridHelper.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString RemarkTable = QStringLiteral("tb_Remark");

// The hidden ColumnId carries the database id that change and delete need after a click.
enum RemarkColumn { ColumnNumber, ColumnId, ColumnName };

} // namespace

TfrmRemark::TfrmRemark(QWidget *parent)
    : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmRemark"));
    setWindowTitle(QStringLiteral("备注"));
    sgList->setAccessibleName(QStringLiteral("备注列表"));
    layout()->setSpacing(5);
    gbList->layout()->setContentsMargins(5, 5, 5, 5);

    InitRemarkGrid();
    FormCreate();
}

void TfrmRemark::InitRemarkGrid()
{
    StringGridModel *model = GridModel();
    model->SetHeaderLabels({QStringLiteral("序号"), QStringLiteral("ID"), QStringLiteral("备注")});
    model->SetNumericColumn(ColumnNumber);
    model->SetNumericColumn(ColumnId);
    sgList->setColumnWidth(ColumnNumber, 60);
    sgList->hideColumn(ColumnId);
    sgList->setColumnWidth(ColumnName, 700);
}

void TfrmRemark::FormShow()
{
    LoadNameList(RemarkTable, sgList, gbList);
}

void TfrmRemark::sgListClick()
{
    const int row = CurrentSourceRow(sgList);
    // A negative row means there is no row to read, so the selection and the buttons stay as they
    // are.
    if (row < 0)
        return;
    TRemark &remark = SelectedRemark();
    remark.id = GridModel()->Cell(row, ColumnId);
    remark.Name = GridModel()->Cell(row, ColumnName);
    edtName->setText(remark.Name);
    btnUpdate->setEnabled(true);
    btnDelete->setEnabled(true);
}

void TfrmRemark::ReadRemarkField()
{
    SelectedRemark().Name = edtName->text().trimmed();
}

void TfrmRemark::ClearRemarkField()
{
    edtName->clear();
}

void TfrmRemark::btnAddClick()
{
    ReadRemarkField();
    if (!InsertNameRecord(RemarkTable, QuotedStr(SelectedRemark().Name))) {
        ShowStatus(QStringLiteral("提示: 增加失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 增加成功！"));
    LoadNameList(RemarkTable, sgList, gbList);
    ClearRemarkField();
}

void TfrmRemark::btnUpdateClick()
{
    ReadRemarkField();
    if (!UpdateNameRecord(RemarkTable, SelectedRemark().id, QuotedStr(SelectedRemark().Name))) {
        ShowStatus(QStringLiteral("提示: 修改失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 修改成功！"));
    LoadNameList(RemarkTable, sgList, gbList);
    // The cleared field no longer matches a clicked row, so update and delete stay off until the
    // next click.
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    ClearRemarkField();
}

void TfrmRemark::btnDeleteClick()
{
    if (!DeleteNameRecord(RemarkTable, SelectedRemark().id)) {
        ShowStatus(QStringLiteral("提示: 删除失败！"));
        return;
    }
    ShowStatus(QStringLiteral("提示: 删除成功！"));
    LoadNameList(RemarkTable, sgList, gbList);
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    ClearRemarkField();
}

void TfrmRemark::btnCleanClick()
{
    ClearRemarkField();
}
