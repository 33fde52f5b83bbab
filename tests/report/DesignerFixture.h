/*
 * Test fixture for the report designer. It copies a shipped template, or writes the given bytes,
 * into a fresh program folder and keeps the file's original bytes. It then opens the file in an
 * offscreen designer whose unsaved-changes question is answered from NextAnswer, and each name it
 * is asked about is recorded in Questions. The helpers around it send synthetic mouse events and
 * drags, round values to the 50-hundredths grid and detect Han characters. ChangeEverything drives
 * edits of many kinds through the designer's own actions and panels.
 */
#pragma once

// The designer on a copy of a shipped template, and the mouse and edits the tests drive it
// with.

#include "common/MessageBoxes.h"
#include "core/IniHelper.h"
#include "core/ui/FileDialogs.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "report/DesignerDocument.h"
#include "report/TemplateXml.h"
#include "report/ui/DesignerBandGraphic.h"
#include "report/ui/DesignerFieldList.h"
#include "report/ui/DesignerItemGraphic.h"
#include "report/ui/DesignerItemPanel.h"
#include "report/ui/DesignerPagePanel.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerTextDialog.h"
#include "report/ui/DesignerView.h"
#include "report/ui/DesignerWidgets.h"
#include "report/ui/ufrmReportDesigner.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <cmath>
#include <functional>
#include <memory>

using DesignerChange = std::function<void(TfrmReportDesigner &)>;
// Lets DesignerChange be held in a QVariant, so a test can pass designer edits as rows of test
// data.
Q_DECLARE_METATYPE(DesignerChange)

namespace DesignerTest {
using Answer = TfrmReportDesigner::UnsavedAnswer;
// Default template name, the same as the first entry of ReceiptFixture::ShippedTemplates.
inline const QString ThirdFixed = QStringLiteral("三等分（固定行数）");

// A file that cannot be opened reads as an empty array, so a missing file compares unequal to any
// non-empty Original.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A designer on a copy of a template in a program folder of its own, shown offscreen.
struct DesignerFixture
{
    // App must be constructed before Path, which asks it for a file path, so the order of the
    // fields below matters. With empty content the shipped template is copied; otherwise the given
    // bytes are written in its place.
    explicit DesignerFixture(const QString &name = ThirdFixed, const QByteArray &content = {})
        : App(TestAppDir::WithShippedFiles)
        , Path(App.FilePath(QStringLiteral("Data/Template/") + name + QStringLiteral(".tpl")))
    {
        if (content.isEmpty())
            QFile::copy(SourcePath(QStringLiteral("Data/Template/") + name + QStringLiteral(".tpl")), Path);
        else if (QFile file(Path); file.open(QIODevice::WriteOnly))
            file.write(content);
        // Taken after the file is written and before the designer opens it, so tests can check
        // whether a save touched the file.
        Original = FileBytes(Path);
        Designer = std::make_unique<TfrmReportDesigner>();
        // The hook records every question and answers with whatever NextAnswer holds at that
        // moment, Cancel unless the test changed it first.
        Designer->SetUnsavedQuestion([this](QWidget *, const QString &templateName) {
            Questions.append(templateName);
            return NextAnswer;
        });
        // The result is stored, not asserted, so tests can check a failed open themselves.
        Opened = Designer->OpenTemplate(Path);
        Designer->resize(1200, 760);
        Designer->show();
    }

    const ReportTemplate &Model() const { return Designer->Document()->Template(); }
    // A missing item comes back as a default ReportItem copy, so tests can compare fields without
    // a null check.
    ReportItem Item(const QString &name) const
    {
        const ReportItem *item = Model().FindItem(name);
        return item ? *item : ReportItem();
    }
    QWidget *Page() const { return Designer->gvPage->viewport(); }
    QPoint OnScreen(QPointF scene) const { return Designer->gvPage->mapFromScene(scene); }
    // The scene distance the view makes of a move on screen, as the designer reads it.
    QPoint SceneDelta(QPoint from, QPoint to) const
    {
        const QPointF moved = Designer->gvPage->mapToScene(to) - Designer->gvPage->mapToScene(from);
        return QPoint(int(std::lround(moved.x())), int(std::lround(moved.y())));
    }
    void Select(const QStringList &names) { Designer->Scene()->SelectNames(names); }
    void Undo() { Designer->mniUndo->trigger(); }
    void Redo() { Designer->mniRedo->trigger(); }

    TestAppDir App;
    RecordedMessages Messages;
    QString Path;
    QByteArray Original;
    std::unique_ptr<TfrmReportDesigner> Designer;
    bool Opened = false;
    QStringList Questions;
    Answer NextAnswer = Answer::Cancel;
};

inline void SendMouse(QWidget *widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers)
{
    // Press and release name LeftButton as the button that changed, while moves name none; the
    // held buttons travel separately in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The midpoint gives two move events instead of one. The release reports no button held, as after
// a real release.
inline void Drag(QWidget *widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

// Rounds to the nearest multiple of 50. For example, 1274 / 50 = 25.48 rounds to 25, giving 1250,
// while 1275 gives 25.5, which lround takes away from zero to 26, giving 1300.
inline int Snapped(int hundredths)
{
    return int(std::lround(hundredths / 50.0)) * 50;
}

inline bool HasChinese(const QString &text)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

// Changes of every kind the designer makes, through its own controls.
inline void ChangeEverything(DesignerFixture &fixture)
{
    TfrmReportDesigner &designer = *fixture.Designer;
    designer.tvFields->SelectField(QStringLiteral("d.mPayee"));
    designer.mniInsertField->trigger();
    // Ctrl+Right on the view moves the newly inserted field item.
    QTest::keyClick(designer.gvPage, Qt::Key_Right, Qt::ControlModifier);

    fixture.Select({QStringLiteral("txtTitle1")});
    designer.pnlItem->edtFontSize->setValue(18.25);
    designer.pnlItem->chkBold->click();
    designer.pnlItem->chkBorderBottom->click();
    designer.pnlItem->edtName->setText(QStringLiteral("txtHotelTitle"));
    // setText alone does not emit editingFinished, so the signal is emitted by hand to make the
    // panel commit the rename.
    Q_EMIT designer.pnlItem->edtName->editingFinished();

    fixture.Select({QStringLiteral("lblRoomNo1"), QStringLiteral("txtRoomNo1"), QStringLiteral("lblPrice1")});
    designer.AlignActions[3]->trigger(); // top
    designer.SizeActions[2]->trigger();  // same size
    designer.mniCopy->trigger();
    designer.mniPaste->trigger();
    designer.mniDelete->trigger(); // the pasted copies

    fixture.Select({QStringLiteral("txtBottomRemark")});
    designer.mniDelete->trigger();
    fixture.Select({});
    designer.pnlPage->edtMarginLeft->setValue(9.5);
    designer.pnlPage->BandHeights[BandKind::Detail]->setValue(5.25);
    designer.pnlPage->edtRowsPerPage->setValue(6);
    designer.pnlPage->BandChecks[BandKind::ReportFooter]->click();
    // Queued before the click because the click raises the question that consumes this answer.
    fixture.Messages->Answers.append(true); // yes, remove the page footer with its items
    designer.pnlPage->BandChecks[BandKind::PageFooter]->click();
}
} // namespace DesignerTest
