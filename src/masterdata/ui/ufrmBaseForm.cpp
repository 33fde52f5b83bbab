/*
 * Base window of the master-data editors. An edit group holds a name field, a message label and
 * the clear, delete, update and add buttons; below it, a list group holds a three-column grid. The
 * constructor lays the fields out either in one row or in a grid two fields wide, and AddEditField
 * adds further fields into whichever layout was chosen. Clicks on the buttons and the list go to
 * the btn…Click and sgListClick handlers. ShowStatus shows nothing until FormCreate has run, and
 * FormShow runs on every show the program asks for.
 */
#include "ufrmBaseForm.h"

#include "core/StatusLine.h"
#include "core/StringGridModel.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "masterdata/ui/ListGridHelper.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

// Qt::Window makes the form a window of its own even when it has a parent.
TfrmBaseForm::TfrmBaseForm(QWidget *parent, EditFields fields)
    : QWidget(parent, Qt::Window)
{
    setFont(PixelFont(font(), 13));

    grpCtrl = Named(new QGroupBox(QStringLiteral("编辑"), this), "grpCtrl");
    lblName = Named(new QLabel(QStringLiteral("名称"), grpCtrl), "lblName");
    lblName->setFont(PixelFont(font(), 15));
    edtName = Named(new QLineEdit(grpCtrl), "edtName");
    lblMsg = Named(new QLabel(QStringLiteral("提示"), grpCtrl), "lblMsg");
    lblMsg->setFont(PixelFont(font(), 15));
    lblMsg->setTextFormat(Qt::PlainText);

    btnClean = NewListButton(QStringLiteral("清空"), ListButton::Clean, "btnClean", grpCtrl);
    btnDelete = NewListButton(QStringLiteral("删除"), ListButton::Delete, "btnDelete", grpCtrl);
    btnUpdate = NewListButton(QStringLiteral("修改"), ListButton::Update, "btnUpdate", grpCtrl);
    btnAdd = NewListButton(QStringLiteral("增加"), ListButton::Add, "btnAdd", grpCtrl);
    // As default button, btnAdd gets Enter pressed outside the list, through keyPressEvent.
    btnAdd->setDefault(true);
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);

    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->setSpacing(10);
    buttonsRow->addStretch(1);
    // The stretch comes first, so the buttons sit at the right edge in this order.
    for (QPushButton *button : {btnClean, btnDelete, btnUpdate, btnAdd})
        buttonsRow->addWidget(button);

    auto *editColumn = new QVBoxLayout;
    editColumn->setSpacing(6);
    // FEditArea is the group's layout; the edit column takes its stretch, and AddEditNote puts
    // notes to its right.
    FEditArea = new QHBoxLayout(grpCtrl);
    FEditArea->addLayout(editColumn, 1);
    // Row mode puts every field in one line, before a trailing stretch, at a fixed group height.
    // Otherwise fields go two to a line into a grid whose field columns, 1 and 3, take the spare
    // width.
    if (fields == EditFields::Row) {
        grpCtrl->setFixedHeight(139);
        lblName->setStyleSheet(QStringLiteral("color: black;"));
        edtName->setFont(PixelFont(font(), 17, true));
        edtName->setStyleSheet(QStringLiteral("QLineEdit { color: black; background-color: white; }"));
        edtName->setFixedWidth(379);
        FFieldsRow = new QHBoxLayout;
        FFieldsRow->setSpacing(8);
        FFieldsRow->addStretch(1);
        editColumn->addLayout(FFieldsRow);
        FEditArea->setContentsMargins(12, 8, 12, 8);
    } else {
        grpCtrl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edtName->setMinimumWidth(170);
        FFieldsGrid = new QGridLayout;
        FFieldsGrid->setHorizontalSpacing(8);
        FFieldsGrid->setVerticalSpacing(8);
        FFieldsGrid->setColumnStretch(1, 1);
        FFieldsGrid->setColumnStretch(3, 1);
        editColumn->addLayout(FFieldsGrid);
        FEditArea->setContentsMargins(12, 6, 8, 8);
        FEditArea->setSpacing(12);
    }
    // The name field is always added first, so it starts the tab chain and takes the first place
    // in the row or grid.
    AddEditField(lblName, edtName);
    editColumn->addWidget(lblMsg);
    editColumn->addLayout(buttonsRow);

    gbList = Named(new QGroupBox(QStringLiteral("记录总数: 0"), this), "gbList");
    sgList = Named(new QTableView(gbList), "sgList");
    FGridModel = new StringGridModel(this);
    FGridModel->SetColumnCount(3);
    SetupListGrid(sgList, FGridModel);
    auto *listArea = new QVBoxLayout(gbList);
    listArea->setContentsMargins(4, 4, 4, 4);
    listArea->addWidget(sgList);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(grpCtrl);
    layout->addWidget(gbList, 1);

    resize(827, 552);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClean, &QPushButton::clicked, this, [this] { btnCleanClick(); });
    // Any cell click calls sgListClick; keyPressEvent does the same for Enter on the list.
    connect(sgList, &QTableView::clicked, this, [this] { sgListClick(); });
    InstallEscapeCloses(this);
}

Qt::Alignment TfrmBaseForm::sgListGetAlignment(int column) const
{
    // Column 0 is centred and the rest left-aligned; FormCreate applies this to the model.
    return column == 0 ? Qt::AlignHCenter : Qt::AlignLeft;
}

void TfrmBaseForm::FormCreate()
{
    // The alignments go only to the columns the model has when FormCreate runs.
    for (int column = 0; column < FGridModel->columnCount(); ++column)
        FGridModel->SetColumnAlignment(column, sgListGetAlignment(column));
    TranslateForm(this);
    // The idle text is the label's own text, translated with the window.
    if (tmrAutoHideMsg == nullptr)
        tmrAutoHideMsg = new StatusLine(
            lblMsg->text(), [this](const QString &text) { lblMsg->setText(text); }, this);
}

void TfrmBaseForm::ShowStatus(const QString &text)
{
    // The text is translated at each call.
    if (tmrAutoHideMsg != nullptr)
        tmrAutoHideMsg->ShowMessage(TranslateText(text), true);
}

void TfrmBaseForm::AddEditField(QWidget *label, QWidget *field)
{
    // The caption is what a screen reader says of the field.
    if (auto *caption = qobject_cast<QLabel *>(label))
        caption->setBuddy(field);
    // Each new field follows the one added before it in the tab order; edtName is never placed
    // after another field.
    if (FLastField != nullptr && field != edtName)
        setTabOrder(FLastField, field);
    FLastField = field;
    // In Row mode the label and the field go before the trailing stretch (count() - 1), which
    // keeps the fields packed to the left.
    if (FFieldsRow != nullptr) {
        FFieldsRow->insertWidget(FFieldsRow->count() - 1, label);
        FFieldsRow->insertWidget(FFieldsRow->count() - 1, field);
        return;
    }
    // Two fields to a grid line: at a count of 2 the field goes to row 1, label in column 0; at a
    // count of 3, to row 1, label in column 2; each widget sits one column right of its label.
    const int row = FGridFieldCount / 2;
    const int column = FGridFieldCount % 2 * 2;
    FFieldsGrid->addWidget(label, row, column);
    FFieldsGrid->addWidget(field, row, column + 1);
    ++FGridFieldCount;
}

void TfrmBaseForm::AddEditNote(QWidget *note)
{
    // Added after the edit column in the group's horizontal layout.
    FEditArea->addWidget(note);
}

void TfrmBaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is not opened anew.
    if (!event->spontaneous())
        FormShow();
}

void TfrmBaseForm::keyPressEvent(QKeyEvent *event)
{
    // Enter on a row of the list takes it into the edit area, as a click there does; it
    // must not reach "增加", which would store the shown row a second time.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only when the grid itself has focus; with no current row, Enter is swallowed all the same.
    if (enter && focusWidget() == sgList) {
        if (sgList->currentIndex().isValid())
            sgListClick();
        event->accept();
        return;
    }
    // Any other Enter goes to the focused button or to btnAdd; keys that PressDefaultButton does
    // not take go on to QWidget.
    if (!PressDefaultButton(this, event, btnAdd))
        QWidget::keyPressEvent(event);
}
