/*
 * Shows and edits the properties of the report items selected in a designer scene. The constructor
 * builds four groups of editors, wires every editor in Connect, then fills them with Refresh. Each
 * edit goes through Apply. Apply keeps only the selected items the edit fits (text, bordered,
 * filled or picture items), copies each one out of the document's template, changes the copy and
 * writes it back in a single ChangeItems call, then calls Refresh. Refresh reads the first
 * selected item and blocks every child widget's signals while it sets their values, so showing
 * values never feeds back into a change.
 */
#include "DesignerItemPanel.h"

#include "common/MessageBoxes.h"
#include "core/ui/ControlBuilder.h"
#include "report/DesignerDocument.h"
#include "report/TemplateXml.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerWidgets.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {
// Item lengths are held as integer hundredths of a millimetre while the boxes show millimetres, so
// dividing the largest stored length by 100 gives the box limit. Position boxes allow the same
// amount negative; size boxes start at 0.
constexpr double MostMillimetres = MaxLength / 100.0; // what a template file may hold

// These predicates are handed to Apply to pick which selected items an edit reaches. Text
// properties touch only text items, and borders touch text and picture items.
bool IsText(const ReportItem &item)
{
    return item.Kind == ItemKind::Text;
}

bool HasBorders(const ReportItem &item)
{
    return item.Kind == ItemKind::Text || item.Kind == ItemKind::Picture;
}

// Lines alone have no fill; this both filters the fill edits and hides the fill buttons in
// Refresh.
bool HasFill(const ReportItem &item)
{
    return item.Kind != ItemKind::Line;
}

// Used for edits that every item kind holds: position, size, line width, line style and line
// colour.
bool Always(const ReportItem &)
{
    return true;
}

// Gives the display name of an item kind, which Refresh passes through the language table; an
// unlisted kind yields an empty string.
QString KindText(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Text:
        return QStringLiteral("文本");
    case ItemKind::Picture:
        return QStringLiteral("图片");
    case ItemKind::Line:
        return QStringLiteral("线条");
    case ItemKind::Rectangle:
        return QStringLiteral("矩形");
    }
    return QString();
}
} // namespace

// Connect must come after every Build call, since it connects the widget pointers those calls set.
// Refresh comes last and fills the editors from the current selection.
DesignerItemPanel::DesignerItemPanel(DesignerScene *scene, const LanguageTable &language, QWidget *parent)
    : QWidget(parent)
    , FScene(scene)
    , FLanguage(language)
{
    setObjectName(QStringLiteral("pnlItem"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *item = Named(new QGroupBox(QStringLiteral("对象"), this), "grpItem");
    auto *itemForm = new QFormLayout(item);
    edtName = Named(new QLineEdit(item), "edtName");
    edtName->setToolTip(Tr("程序按名称填入图片和联次文字；名称不能重复"));
    lblKindValue = Named(new QLabel(item), "lblKindValue");
    btnEditText = Named(new QPushButton(QStringLiteral("编辑内容…"), item), "btnEditText");
    itemForm->addRow(QStringLiteral("名称"), edtName);
    itemForm->addRow(QStringLiteral("类型"), lblKindValue);
    itemForm->addRow(QString(), btnEditText);
    layout->addWidget(item);

    // The geometry group is kept only in FGeometry. Refresh hides the text and picture groups
    // according to the first selected item's kind, while the border group stays shown.
    FGeometry = Named(new QGroupBox(QStringLiteral("位置和大小"), this), "grpGeometry");
    BuildGeometry(FGeometry);
    layout->addWidget(FGeometry);
    grpText = Named(new QGroupBox(QStringLiteral("文字"), this), "grpText");
    BuildText(grpText);
    layout->addWidget(grpText);
    grpBorder = Named(new QGroupBox(QStringLiteral("边框和线条"), this), "grpBorder");
    BuildBorder(grpBorder);
    layout->addWidget(grpBorder);
    grpPicture = Named(new QGroupBox(QStringLiteral("图片"), this), "grpPicture");
    BuildPicture(grpPicture);
    layout->addWidget(grpPicture);
    layout->addStretch(1);

    Connect();
    Refresh();
}

// Looks the source text up in the language table; labels built straight from QStringLiteral skip
// this lookup.
QString DesignerItemPanel::Tr(const char *text) const
{
    return FLanguage.Translate(QString::fromUtf8(text));
}

// The four boxes report their value in hundredths through HundredthsEntered, which Connect ties to
// X, Y, Width and Height. Y shares X's tooltip because both are measured from the same corner.
void DesignerItemPanel::BuildGeometry(QWidget *box)
{
    auto *grid = new QFormLayout(box);
    edtX = new MillimetreBox("edtX", -MostMillimetres, MostMillimetres, box);
    edtY = new MillimetreBox("edtY", -MostMillimetres, MostMillimetres, box);
    edtWidth = new MillimetreBox("edtWidth", 0, MostMillimetres, box);
    edtHeight = new MillimetreBox("edtHeight", 0, MostMillimetres, box);
    edtX->setToolTip(Tr("从区域左上角（左页边距）量起"));
    edtY->setToolTip(edtX->toolTip());
    grid->addRow(QStringLiteral("左"), edtX);
    grid->addRow(QStringLiteral("上"), edtY);
    grid->addRow(QStringLiteral("宽"), edtWidth);
    grid->addRow(QStringLiteral("高"), edtHeight);
}

// Font size is edited in points with two decimals. Keyboard tracking is off, so valueChanged fires
// when typing is finished or a step is taken rather than on every keystroke; otherwise each digit
// would push its own change.
void DesignerItemPanel::BuildText(QWidget *box)
{
    auto *form = new QFormLayout(box);
    cbbFont = Named(new QFontComboBox(box), "cbbFont");
    cbbFont->setEditable(false);
    edtFontSize = Named(new QDoubleSpinBox(box), "edtFontSize");
    edtFontSize->setDecimals(2);
    edtFontSize->setRange(1, 200);
    edtFontSize->setSingleStep(0.5);
    edtFontSize->setSuffix(QStringLiteral(" pt"));
    edtFontSize->setKeyboardTracking(false);
    chkBold = Named(new QCheckBox(QStringLiteral("粗体"), box), "chkBold");
    chkItalic = Named(new QCheckBox(QStringLiteral("斜体"), box), "chkItalic");
    chkUnderline = Named(new QCheckBox(QStringLiteral("下划线"), box), "chkUnderline");
    auto *style = new QHBoxLayout;
    style->addWidget(chkBold);
    style->addWidget(chkItalic);
    style->addWidget(chkUnderline);
    style->addStretch(1);
    btnColor = Named(new QPushButton(QStringLiteral("文字颜色…"), box), "btnColor");

    // Each alignment entry carries its enum value as item data. Connect reads that value back on
    // activation, and Refresh selects it again through SelectData.
    cbbAlign = Named(new QComboBox(box), "cbbAlign");
    cbbAlign->addItem(Tr("左对齐"), int(HorizontalAlignment::Left));
    cbbAlign->addItem(Tr("居中"), int(HorizontalAlignment::Center));
    cbbAlign->addItem(Tr("右对齐"), int(HorizontalAlignment::Right));
    cbbVAlign = Named(new QComboBox(box), "cbbVAlign");
    cbbVAlign->addItem(Tr("顶端"), int(VerticalAlignment::Top));
    cbbVAlign->addItem(Tr("居中"), int(VerticalAlignment::Middle));
    cbbVAlign->addItem(Tr("底端"), int(VerticalAlignment::Bottom));

    chkWrap = Named(new QCheckBox(QStringLiteral("自动换行"), box), "chkWrap");
    chkVertical = Named(new QCheckBox(QStringLiteral("竖排"), box), "chkVertical");
    chkShrink = Named(new QCheckBox(QStringLiteral("放不下时缩小字体"), box), "chkShrink");
    auto *flow = new QVBoxLayout;
    flow->addWidget(chkWrap);
    flow->addWidget(chkVertical);
    flow->addWidget(chkShrink);
    // Padding may range from 0 to 100 mm and reaches text items only.
    edtPadding = new MillimetreBox("edtPadding", 0, 100, box);

    // The format box is editable with NoInsert, so a typed format is applied to the item without
    // being added to the list. Choosing the empty first entry stores an empty format.
    cbbFormat = Named(new QComboBox(box), "cbbFormat");
    cbbFormat->setEditable(true);
    cbbFormat->setInsertPolicy(QComboBox::NoInsert);
    cbbFormat->addItems({QString(), QStringLiteral("0.00"), QStringLiteral("0.##"),
                         QStringLiteral("#,##0.00"), QStringLiteral("0"), QStringLiteral("yyyy-MM-dd"),
                         QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy年M月d日")});
    cbbFormat->setToolTip(Tr("用于没有自带格式的字段，例如 0.00 或 yyyy-MM-dd"));

    form->addRow(QStringLiteral("字体"), cbbFont);
    form->addRow(QStringLiteral("字号"), edtFontSize);
    form->addRow(QString(), style);
    form->addRow(QString(), btnColor);
    form->addRow(QStringLiteral("水平对齐"), cbbAlign);
    form->addRow(QStringLiteral("垂直对齐"), cbbVAlign);
    form->addRow(QString(), flow);
    form->addRow(QStringLiteral("内边距"), edtPadding);
    form->addRow(QStringLiteral("格式"), cbbFormat);
}

// wgtBorders holds the four side boxes in one widget so Refresh can hide them together for kinds
// without borders. Line width, colour and style stay visible for every kind.
void DesignerItemPanel::BuildBorder(QWidget *box)
{
    auto *form = new QFormLayout(box);
    wgtBorders = Named(new QWidget(box), "wgtBorders");
    auto *sides = new QHBoxLayout(wgtBorders);
    sides->setContentsMargins(0, 0, 0, 0);
    chkBorderLeft = Named(new QCheckBox(QStringLiteral("左"), wgtBorders), "chkBorderLeft");
    chkBorderTop = Named(new QCheckBox(QStringLiteral("上"), wgtBorders), "chkBorderTop");
    chkBorderRight = Named(new QCheckBox(QStringLiteral("右"), wgtBorders), "chkBorderRight");
    chkBorderBottom = Named(new QCheckBox(QStringLiteral("下"), wgtBorders), "chkBorderBottom");
    for (QCheckBox *side : {chkBorderLeft, chkBorderTop, chkBorderRight, chkBorderBottom})
        sides->addWidget(side);
    sides->addStretch(1);
    // Line width ranges from 0 to 10 mm in steps of 0.05 mm.
    edtLineWidth = new MillimetreBox("edtLineWidth", 0, 10, box);
    edtLineWidth->setSingleStep(0.05);
    btnLineColor = Named(new QPushButton(QStringLiteral("线条颜色…"), box), "btnLineColor");
    cbbLineStyle = Named(new QComboBox(box), "cbbLineStyle");
    cbbLineStyle->addItem(Tr("实线"), int(LineStyle::Solid));
    cbbLineStyle->addItem(Tr("虚线"), int(LineStyle::Dash));
    cbbLineStyle->addItem(Tr("点线"), int(LineStyle::Dot));
    btnFill = Named(new QPushButton(QStringLiteral("填充颜色…"), box), "btnFill");
    btnNoFill = Named(new QPushButton(QStringLiteral("无填充"), box), "btnNoFill");
    auto *fill = new QHBoxLayout;
    fill->addWidget(btnFill);
    fill->addWidget(btnNoFill);

    form->addRow(QStringLiteral("边框"), wgtBorders);
    form->addRow(QStringLiteral("线宽"), edtLineWidth);
    form->addRow(QString(), btnLineColor);
    form->addRow(QStringLiteral("线型"), cbbLineStyle);
    form->addRow(QString(), fill);
}

// The file path and the picture field are stored separately, in File and Field. Each fit entry
// carries its PictureFit value as data.
void DesignerItemPanel::BuildPicture(QWidget *box)
{
    auto *form = new QFormLayout(box);
    edtFile = Named(new QLineEdit(box), "edtFile");
    edtFile->setToolTip(Tr("相对于程序目录，或完整路径"));
    btnFile = Named(new QPushButton(QStringLiteral("浏览…"), box), "btnFile");
    auto *file = new QHBoxLayout;
    file->addWidget(edtFile, 1);
    file->addWidget(btnFile);
    cbbField = Named(new QComboBox(box), "cbbField");
    cbbField->setEditable(true);
    cbbField->setInsertPolicy(QComboBox::NoInsert);
    cbbField->addItems({QString(), QStringLiteral("s.Logo"), QStringLiteral("s.QRCode")});
    cbbField->setToolTip(Tr("字段中保存的图片文件路径，优先于图片文件"));
    cbbFit = Named(new QComboBox(box), "cbbFit");
    cbbFit->addItem(Tr("保持比例"), int(PictureFit::KeepAspect));
    cbbFit->addItem(Tr("拉伸填满"), int(PictureFit::Stretch));
    form->addRow(QStringLiteral("图片文件"), file);
    form->addRow(QStringLiteral("图片字段"), cbbField);
    form->addRow(QStringLiteral("缩放"), cbbFit);
}

// Every handler hands Apply an undo text, a kind filter and a change to one item. The small
// lambdas geometry, flag, border and picture let one wiring pattern serve several editors.
void DesignerItemPanel::Connect()
{
    connect(edtName, &QLineEdit::editingFinished, this, &DesignerItemPanel::Rename);
    // Text editing is handed out through the EditTextRequested signal, for the first selected name
    // only. Nothing is emitted when the selection is empty.
    connect(btnEditText, &QPushButton::clicked, this, [this] {
        const QStringList names = FScene->SelectedNames();
        if (!names.isEmpty())
            Q_EMIT EditTextRequested(names.first());
    });

    // geometry binds a box to one int member of ReportItem. For example, entering 12.5 mm in
    // edtWidth arrives as 1250 and is written to Width on every selected item.
    auto geometry = [this](MillimetreBox *box, int ReportItem::*member) {
        connect(box, &MillimetreBox::HundredthsEntered, this, [this, member](int value) {
            Apply(QStringLiteral("修改位置和大小"), Always,
                  [member, value](ReportItem &item) { item.*member = value; });
        });
    };
    geometry(edtX, &ReportItem::X);
    geometry(edtY, &ReportItem::Y);
    geometry(edtWidth, &ReportItem::Width);
    geometry(edtHeight, &ReportItem::Height);

    connect(cbbFont, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        ApplyToText(QStringLiteral("修改字体"),
                    [family = font.family()](ReportItem &item) { item.Font.Family = family; });
    });
    connect(edtFontSize, &QDoubleSpinBox::valueChanged, this, [this](double points) {
        // Font sizes are stored as hundredths of a point: 10.5 pt becomes lround(1050.0) = 1050,
        // and Refresh divides by 100 to show it again. Rounding absorbs floating error such as
        // 10.4999999.
        const int size = int(std::lround(points * 100));
        ApplyToText(QStringLiteral("修改字号"), [size](ReportItem &item) { item.Font.Size = size; });
    });
    // flag connects a check box to a setter that takes the new state, so each style or flow option
    // reaches only text items, under its own undo text.
    auto flag
        = [this](QCheckBox *box, const QString &text, const std::function<void(ReportItem &, bool)> &set) {
              connect(box, &QCheckBox::toggled, this, [this, text, set](bool on) {
                  ApplyToText(text, [&set, on](ReportItem &item) { set(item, on); });
              });
          };
    flag(chkBold, QStringLiteral("粗体"), [](ReportItem &item, bool on) { item.Font.Bold = on; });
    flag(chkItalic, QStringLiteral("斜体"), [](ReportItem &item, bool on) { item.Font.Italic = on; });
    flag(chkUnderline, QStringLiteral("下划线"), [](ReportItem &item, bool on) { item.Font.Underline = on; });
    flag(chkWrap, QStringLiteral("自动换行"), [](ReportItem &item, bool on) { item.WordWrap = on; });
    flag(chkVertical, QStringLiteral("竖排"), [](ReportItem &item, bool on) { item.Vertical = on; });
    flag(chkShrink, QStringLiteral("缩小字体"), [](ReportItem &item, bool on) { item.ShrinkToFit = on; });
    connect(btnColor, &QPushButton::clicked, this,
            [this] { ChooseColor(&ReportItem::Color, QStringLiteral("文字颜色")); });
    // activated fires only on a user choice, not when code sets the index.
    connect(cbbAlign, &QComboBox::activated, this, [this] {
        const auto align = HorizontalAlignment(cbbAlign->currentData().toInt());
        ApplyToText(QStringLiteral("水平对齐"), [align](ReportItem &item) { item.Align = align; });
    });
    connect(cbbVAlign, &QComboBox::activated, this, [this] {
        const auto align = VerticalAlignment(cbbVAlign->currentData().toInt());
        ApplyToText(QStringLiteral("垂直对齐"), [align](ReportItem &item) { item.VAlign = align; });
    });
    connect(edtPadding, &MillimetreBox::HundredthsEntered, this, [this](int value) {
        ApplyToText(QStringLiteral("内边距"), [value](ReportItem &item) { item.Padding = value; });
    });
    // The text is trimmed before it is stored, so " 0.00 " and "0.00" give the same format. Both
    // picking a list entry and finishing typing in the line edit apply it.
    auto format = [this] {
        const QString text = cbbFormat->currentText().trimmed();
        ApplyToText(QStringLiteral("格式"), [&text](ReportItem &item) { item.Format = text; });
    };
    connect(cbbFormat, &QComboBox::activated, this, format);
    connect(cbbFormat->lineEdit(), &QLineEdit::editingFinished, this, format);

    // Each side is a bit flag that SetBorder sets or clears on each bordered item.
    auto border = [this](QCheckBox *box, int side) {
        connect(box, &QCheckBox::toggled, this, [this, side](bool on) { SetBorder(side, on); });
    };
    border(chkBorderLeft, LeftBorder);
    border(chkBorderTop, TopBorder);
    border(chkBorderRight, RightBorder);
    border(chkBorderBottom, BottomBorder);
    connect(edtLineWidth, &MillimetreBox::HundredthsEntered, this, [this](int value) {
        Apply(QStringLiteral("线宽"), Always, [value](ReportItem &item) { item.LineWidth = value; });
    });
    connect(btnLineColor, &QPushButton::clicked, this,
            [this] { ChooseColor(&ReportItem::LineColor, QStringLiteral("线条颜色")); });
    connect(cbbLineStyle, &QComboBox::activated, this, [this] {
        const auto style = LineStyle(cbbLineStyle->currentData().toInt());
        Apply(QStringLiteral("线型"), Always, [style](ReportItem &item) { item.Style = style; });
    });
    connect(btnFill, &QPushButton::clicked, this,
            [this] { ChooseColor(&ReportItem::Fill, QStringLiteral("填充颜色")); });
    // An invalid QColor stands for no fill.
    connect(btnNoFill, &QPushButton::clicked, this, [this] {
        Apply(QStringLiteral("无填充"), HasFill, [](ReportItem &item) { item.Fill = QColor(); });
    });

    // picture restricts an edit to picture items; the handlers below capture it by value.
    auto picture = [this](const QString &text, const std::function<void(ReportItem &)> &change) {
        Apply(
            text, [](const ReportItem &item) { return item.Kind == ItemKind::Picture; }, change);
    };
    connect(edtFile, &QLineEdit::editingFinished, this, [this, picture] {
        const QString file = edtFile->text().trimmed();
        picture(QStringLiteral("图片文件"), [&file](ReportItem &item) { item.File = file; });
    });
    // A cancelled dialog returns an empty path and changes nothing. A chosen file goes into the
    // line edit, and emitting editingFinished lets the handler above store it, so typing and
    // browsing take one path.
    connect(btnFile, &QPushButton::clicked, this, [this] {
        const QString file
            = QFileDialog::getOpenFileName(this, Tr("选择图片"), edtFile->text(),
                                           Tr("图片") + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (file.isEmpty())
            return;
        edtFile->setText(file);
        Q_EMIT edtFile->editingFinished();
    });
    auto field = [this, picture] {
        const QString text = cbbField->currentText().trimmed();
        picture(QStringLiteral("图片字段"), [&text](ReportItem &item) { item.Field = text; });
    };
    connect(cbbField, &QComboBox::activated, this, field);
    connect(cbbField->lineEdit(), &QLineEdit::editingFinished, this, field);
    connect(cbbFit, &QComboBox::activated, this, [this, picture] {
        const auto fit = PictureFit(cbbFit->currentData().toInt());
        picture(QStringLiteral("图片缩放"), [fit](ReportItem &item) { item.Fit = fit; });
    });
}

// Names missing from the template, and items the filter rejects, are dropped first. If nothing is
// left, the method returns without touching the document or refreshing.
void DesignerItemPanel::Apply(const QString &text, const std::function<bool(const ReportItem &)> &applies,
                              const std::function<void(ReportItem &)> &change)
{
    DesignerDocument *document = FScene->Document();
    QStringList names;
    for (const QString &name : FScene->SelectedNames())
        if (const ReportItem *item = document->Template().FindItem(name); item && applies(*item))
            names.append(name);
    if (names.isEmpty())
        return;
    document->ChangeItems(text, names, [&](ReportTemplate &report) {
        for (const QString &name : names) {
            // Each item is copied out, changed and written back by name through UpdateItem, all
            // inside the one ChangeItems call that also receives the undo text and the names.
            ReportItem item = *report.FindItem(name);
            change(item);
            // Width and height are clamped at 0 whatever the change did, so a width that came out
            // as -200 is stored as 0.
            item.Width = std::max(item.Width, 0);
            item.Height = std::max(item.Height, 0);
            report.UpdateItem(name, item);
        }
    });
    Refresh(); // a change that changed nothing still shows the item's values again
}

void DesignerItemPanel::ApplyToText(const QString &text, const std::function<void(ReportItem &)> &change)
{
    Apply(text, IsText, change);
}

// For example, when Borders holds left and top and top is switched off, Borders & ~TopBorder keeps
// left only.
void DesignerItemPanel::SetBorder(int side, bool on)
{
    Apply(QStringLiteral("边框"), HasBorders, [side, on](ReportItem &item) {
        item.Borders = on ? (item.Borders | side) : (item.Borders & ~side);
    });
}

// The dialog opens on the first selected item's colour, or on white when that colour is unset, and
// allows alpha. A cancelled dialog returns an invalid colour, and nothing changes. The filter
// follows the member: text colour reaches text items only, fill reaches everything but lines, and
// line colour reaches every kind.
void DesignerItemPanel::ChooseColor(QColor ReportItem::*member, const QString &text)
{
    const QStringList names = FScene->SelectedNames();
    const ReportItem *first
        = names.isEmpty() ? nullptr : FScene->Document()->Template().FindItem(names.first());
    if (!first)
        return;
    const QColor start = (first->*member).isValid() ? first->*member : QColor(Qt::white);
    const QColor color
        = QColorDialog::getColor(start, this, FLanguage.Translate(text), QColorDialog::ShowAlphaChannel);
    if (!color.isValid())
        return;
    Apply(text,
          member == &ReportItem::Color  ? IsText
          : member == &ReportItem::Fill ? HasFill
                                        : Always,
          [member, color](ReportItem &item) { item.*member = color; });
}

// Only a single selection can be renamed, and an unchanged trimmed name does nothing. RenameItem
// is first tried on a copy of the template, so a refused name only shows its error. An accepted
// rename is then made through ChangeItems, which also receives the new name.
void DesignerItemPanel::Rename()
{
    const QStringList names = FScene->SelectedNames();
    if (names.size() != 1)
        return;
    const QString name = names.first();
    const QString wanted = edtName->text().trimmed();
    if (wanted == name)
        return;
    ReportTemplate trial = FScene->Document()->Template();
    QString error;
    if (!trial.RenameItem(name, wanted, &error)) {
        // The box takes the focus, which ends the editing again: show the old name first.
        edtName->setText(name);
        ShowErrorBox(error);
        return;
    }
    FScene->Document()->ChangeItems(QStringLiteral("重命名"), {name},
                                    [&](ReportTemplate &report) { report.RenameItem(name, wanted); }, -1,
                                    {wanted});
}

// With nothing selected, or with a first name missing from the template, the editors keep whatever
// they showed before. Otherwise the first item's values fill every editor, even when several items
// are selected. In that case only the name box is disabled and the kind label shows the count.
void DesignerItemPanel::Refresh()
{
    const QStringList names = FScene->SelectedNames();
    const ReportItem *found
        = names.isEmpty() ? nullptr : FScene->Document()->Template().FindItem(names.first());
    if (!found)
        return;
    const ReportItem item = *found;
    // Blocking signals on every child stops setText, setChecked and setValue from firing the
    // handlers wired in Connect, which would push the displayed values back as changes. The
    // blockers release when the vector leaves scope.
    const QList<QWidget *> all = findChildren<QWidget *>();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(all.size());
    for (QWidget *widget : all)
        blockers.emplace_back(widget);

    edtName->setText(item.Name);
    edtName->setEnabled(names.size() == 1);
    lblKindValue->setText(names.size() == 1
                              ? FLanguage.Translate(KindText(item.Kind))
                              : FLanguage.Translate(QStringLiteral("已选择 %1 个对象")).arg(names.size()));
    // Content editing is offered for a single text or picture item only.
    btnEditText->setVisible(names.size() == 1
                            && (item.Kind == ItemKind::Text || item.Kind == ItemKind::Picture));
    edtX->SetHundredths(item.X);
    edtY->SetHundredths(item.Y);
    edtWidth->SetHundredths(item.Width);
    edtHeight->SetHundredths(item.Height);

    grpText->setVisible(item.Kind == ItemKind::Text);
    // Text values are filled in even when grpText is hidden, so every editor holds the first
    // item's values.
    cbbFont->setCurrentFont(QFont(item.Font.Family));
    edtFontSize->setValue(item.Font.Size / 100.0);
    chkBold->setChecked(item.Font.Bold);
    chkItalic->setChecked(item.Font.Italic);
    chkUnderline->setChecked(item.Font.Underline);
    ShowColor(btnColor, item.Color);
    SelectData(cbbAlign, int(item.Align));
    SelectData(cbbVAlign, int(item.VAlign));
    chkWrap->setChecked(item.WordWrap);
    chkVertical->setChecked(item.Vertical);
    chkShrink->setChecked(item.ShrinkToFit);
    edtPadding->SetHundredths(item.Padding);
    cbbFormat->setCurrentText(item.Format);

    // The border sides and the fill buttons hide for kinds without them.
    wgtBorders->setVisible(HasBorders(item));
    chkBorderLeft->setChecked(item.Borders & LeftBorder);
    chkBorderTop->setChecked(item.Borders & TopBorder);
    chkBorderRight->setChecked(item.Borders & RightBorder);
    chkBorderBottom->setChecked(item.Borders & BottomBorder);
    edtLineWidth->SetHundredths(item.LineWidth);
    ShowColor(btnLineColor, item.LineColor);
    SelectData(cbbLineStyle, int(item.Style));
    btnFill->setVisible(HasFill(item));
    btnNoFill->setVisible(HasFill(item));
    ShowColor(btnFill, item.Fill);

    grpPicture->setVisible(item.Kind == ItemKind::Picture);
    edtFile->setText(item.File);
    cbbField->setCurrentText(item.Field);
    SelectData(cbbFit, int(item.Fit));
}
