#include "ufrmTranslate.h"

#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/TranslationTableModel.h"
#include "localisation/ui/FormTranslator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmTranslate::TfrmTranslate(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTranslate"));
    setWindowTitle(QStringLiteral("自定义文字"));

    // Two lines, each looked up by itself: a key of a language file holds no line break.
    const QStringList instructions{QStringLiteral("1、双击【默认文字】列的文本时，可恢复默认文字"),
                                   QStringLiteral("2、当【默认文字】和【自定义文字】不相同时显示红色字体")};
    lbl1 = Named(new QLabel(this), "lbl1");
    lbl1->setTextFormat(Qt::PlainText);
    btnRefresh = Named(new QPushButton(QStringLiteral("刷新数据"), this), "btnRefresh");

    sgModel = new TranslationTableModel(this);
    sgModel->setObjectName(QStringLiteral("sgModel"));
    sg = Named(new QTableView(this), "sg");
    sg->setModel(sgModel);
    sg->setAccessibleName(QStringLiteral("自定义文字"));
    // Tab goes on to the next control; the arrows move between the texts.
    sg->setTabKeyNavigation(false);
    sg->verticalHeader()->hide();
    sg->verticalHeader()->setDefaultSectionSize(25);
    sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sg->setColumnWidth(TranslationTableModel::NumberColumn, 60);
    sg->setColumnWidth(TranslationTableModel::KeyColumn, 300);
    sg->setColumnWidth(TranslationTableModel::ValueColumn, 300);
    sg->horizontalHeader()->setStretchLastSection(true);
    sg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *top = new QHBoxLayout;
    top->addWidget(lbl1, 1);
    top->addWidget(btnRefresh, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addLayout(top);
    layout->addWidget(sg, 1);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmTranslate::LoadList);
    connect(sg, &QTableView::doubleClicked, this, &TfrmTranslate::sgDblClick);
    InstallEscapeCloses(this);
    // In the operator's language like every other window, or an English desk would meet
    // a Chinese window here; the list itself shows the file's texts as they are.
    TranslateForm(this);
    QString text;
    for (const QString &line : instructions)
        text += TranslateText(line) + QStringLiteral("\r\n");
    lbl1->setText(text);
    resize(720, 560);
    LoadList();
}

void TfrmTranslate::LoadList()
{
    sgModel->Reload();
}

void TfrmTranslate::sgDblClick(const QModelIndex &index)
{
    // The number and the built-in text are not edited; a double-click there puts the
    // built-in text back.
    if (index.isValid() && index.column() != TranslationTableModel::ValueColumn)
        sgModel->RestoreDefault(index.row());
}
