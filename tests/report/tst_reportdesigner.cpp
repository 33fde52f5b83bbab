// The template designer driven as the operator drives it: the list of fields, the keys,
// the mouse on the page and the property panel, with the file on disk as the judge.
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

#include "DesignerFixture.h"

using namespace DesignerTest;

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name; each test builds its own DesignerFixture, so no test depends on what another left
// behind.
class TestReportDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savingWithoutAChangeLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Every shipped template becomes its own row, so a change in how any of them is read or
        // written fails under that file's name.
        const QStringList shipped = QDir(SourcePath(QStringLiteral("Data/Template")))
                                        .entryList({QStringLiteral("*.tpl")}, QDir::Files);
        // A data function that found no files would add no rows and the test would pass without
        // running, so a floor on the count is asserted first.
        QVERIFY(shipped.size() >= 7);
        for (const QString &file : shipped)
            QTest::newRow(qPrintable(file)) << file.chopped(4) << QByteArray();
        // Written by hand: not in the form the program writes, and still left alone.
        QTest::newRow("hand-written")
            << QStringLiteral("手写")
            << QByteArray("<report version='1'>\r\n"
                          "<page height='99' width='210.00'/>\r\n"
                          "<band height='30' type='page-header'>"
                          "<text name='t' x='0' y='0' width='50' height='5'>[d.mRoomNo]</text>"
                          "</band></report>");
    }

    void savingWithoutAChangeLeavesTheFileAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        DesignerFixture fixture(name, content);
        QVERIFY(fixture.Opened);
        // The designer's model must equal what the plain reader makes of the same file, so opening
        // in the window neither adds nor drops anything.
        QCOMPARE(fixture.Model(), *ReadTemplateFile(fixture.Path).Template);
        QVERIFY(!fixture.Designer->isWindowModified());
        fixture.Designer->mniSave->trigger();
        // Saving with nothing changed must reproduce the opened bytes exactly, including the
        // hand-written row's line endings and unusual number forms.
        QCOMPARE(FileBytes(fixture.Path), fixture.Original);
        QVERIFY(fixture.Messages->Messages.isEmpty());
    }

    void undoingEveryChangeGivesTheFileBack()
    {
        DesignerFixture fixture;
        const ReportTemplate original = fixture.Model();
        ChangeEverything(fixture);
        QVERIFY(fixture.Designer->isWindowModified());
        QCOMPARE(fixture.Designer->windowTitle(), ThirdFixed + QStringLiteral("[*] - 模板设计器"));
        QVERIFY(fixture.Designer->SaveTemplate());
        QVERIFY(FileBytes(fixture.Path) != fixture.Original);

        QUndoStack *stack = fixture.Designer->Document()->UndoStack();
        // Twelve or more steps shows ChangeEverything reached the stack as many separate commands,
        // so undoing them one by one also exercises each command's undo.
        QVERIFY(stack->count() >= 12);
        while (stack->canUndo())
            fixture.Undo();
        QCOMPARE(fixture.Model(), original);
        // The save above moved the clean point to the changed state, so undoing back to the
        // original now counts as a change against the file.
        QVERIFY(fixture.Designer->isWindowModified()); // the file holds the changes now
        QVERIFY(fixture.Designer->SaveTemplate());
        // Writing the original model again must give the original bytes, which proves the writer's
        // output depends only on the model.
        QCOMPARE(FileBytes(fixture.Path), fixture.Original);
        QVERIFY(fixture.Messages->Messages.isEmpty());
    }

    void aFieldFromTheListMovesByExactSteps()
    {
        DesignerFixture fixture;
        TfrmReportDesigner &designer = *fixture.Designer;
        QVERIFY(designer.tvFields->SelectField(QStringLiteral("d.mRoomNo")));
        const QRect row = designer.tvFields->visualItemRect(designer.tvFields->currentItem());
        // A click selects the row, and the double click that follows inserts its field on the
        // page.
        QTest::mouseClick(designer.tvFields->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(designer.tvFields->viewport(), Qt::LeftButton, {}, row.center());

        const QString name = QStringLiteral("txtRoomNo2"); // the template has txtRoomNo1
        QCOMPARE(designer.Scene()->SelectedNames(), QStringList{name});
        const ReportItem inserted = fixture.Item(name);
        QCOMPARE(inserted.Text, QStringLiteral("[d.mRoomNo]"));
        // Both coordinates must be multiples of 50 hundredths, that is, on the half-millimetre
        // grid.
        QCOMPARE(inserted.X % 50, 0);
        QCOMPARE(inserted.Y % 50, 0);

        // Each Ctrl+Right moves the item 50 hundredths, so three presses add 150: an item inserted
        // at X = 500 ends at X = 650.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(designer.gvPage, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(fixture.Item(name).X, inserted.X + 150);
        // Adding Shift makes the step 10 hundredths instead of 50, so one Ctrl+Shift+Down adds
        // exactly 10 to Y.
        QTest::keyClick(designer.gvPage, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fixture.Item(name).Y, inserted.Y + 10);
        // The position box in the item panel must follow a keyboard move, not only the scene.
        QCOMPARE(designer.pnlItem->edtX->Hundredths(), inserted.X + 150);

        // One undo returns the item to where it was inserted, so all four presses merged into one
        // step; the next undo removes the insertion itself.
        fixture.Undo(); // one run of key presses is one step
        QCOMPARE(fixture.Item(name), inserted);
        fixture.Undo();
        QVERIFY(!fixture.Model().FindItem(name));
        // Two redos replay the insertion and then the merged move, ending at +150 and +10 again.
        fixture.Redo();
        fixture.Redo();
        QCOMPARE(fixture.Item(name).X, inserted.X + 150);
        QCOMPARE(fixture.Item(name).Y, inserted.Y + 10);
    }

    void everyChangeIsOneNamedUndoStep_data()
    {
        QTest::addColumn<DesignerChange>("change");
        QTest::addColumn<QStringList>("steps");
        // Builds a change that selects txtRemark and presses each given key with Ctrl, that is, in
        // 50-hundredth steps.
        auto nudges = [](QList<Qt::Key> keys) {
            return DesignerChange([keys](TfrmReportDesigner &designer) {
                designer.Scene()->SelectNames({QStringLiteral("txtRemark")});
                for (Qt::Key key : keys)
                    QTest::keyClick(designer.gvPage, key, Qt::ControlModifier);
            });
        };
        QTest::newRow("nudged on") << nudges({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
                                   << QStringList{QStringLiteral("移动")};
        // Right, up, left and down cancel out, so the expected list of step texts is empty: a run
        // of moves that ends where it began must leave no undo step behind.
        QTest::newRow("nudged there and back")
            << nudges({Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down}) << QStringList();
        // 5.25 mm in the spin box must become a detail band height of 525 hundredths, the value
        // savedChangesReadBackExactly checks.
        QTest::newRow("band height") << DesignerChange([](TfrmReportDesigner &designer) {
            designer.pnlPage->BandHeights[BandKind::Detail]->setValue(5.25);
        }) << QStringList{QStringLiteral("改变区域高度")};
        QTest::newRow("rows per page") << DesignerChange([](TfrmReportDesigner &designer) {
            designer.pnlPage->edtRowsPerPage->setValue(6);
        }) << QStringList{QStringLiteral("改变每页行数")};
        QTest::newRow("margin") << DesignerChange([](TfrmReportDesigner &designer) {
            designer.pnlPage->edtMarginLeft->setValue(9.5);
        }) << QStringList{QStringLiteral("页面设置")};
    }

    void everyChangeIsOneNamedUndoStep()
    {
        QFETCH(DesignerChange, change);
        QFETCH(QStringList, steps);
        DesignerFixture fixture;
        const ReportTemplate original = fixture.Model();
        change(*fixture.Designer);
        const QUndoStack *stack = fixture.Designer->Document()->UndoStack();
        QStringList texts;
        // Collects the text of every command on the stack, so both the number of steps and their
        // names are compared at once.
        for (int index = 0; index < stack->count(); ++index)
            texts.append(stack->text(index));
        QCOMPARE(texts, steps);
        // The window counts as modified exactly when a step was pushed, so the there-and-back row
        // must also leave the title without its changed mark.
        QCOMPARE(fixture.Designer->isWindowModified(), !steps.isEmpty());
        // A row that expects steps must have changed the model, and a row that expects none must
        // leave it equal to the original.
        QCOMPARE(fixture.Model() == original, steps.isEmpty());
        while (stack->canUndo())
            fixture.Undo();
        QCOMPARE(fixture.Model(), original);
    }

    void aFieldDroppedOnThePageLandsWhereItFalls()
    {
        DesignerFixture fixture;
        const BandPlacement header
            = fixture.Designer->Scene()->BandGraphic(BandKind::PageHeader)->Placement();
        // The drop point is 50 mm right of the left margin and 20 mm below the page header's top,
        // given in scene units and converted to a screen point.
        const QPoint at
            = fixture.OnScreen(QPointF(fixture.Model().Page().MarginLeft + Mm(50), header.Top + Mm(20)));
        std::unique_ptr<QMimeData> data(new QMimeData);
        data->setData(DesignerFieldList::FieldMimeType, QByteArray("d.dName"));
        // Enter, move and drop are sent in the order a real drag delivers them, all at the same
        // point and carrying the field mime type.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fixture.Page(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fixture.Page(), &move);
        // The page must accept the move event for the field mime type, which is the check that
        // comes before the drop.
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fixture.Page(), &drop);

        const ReportItem dropped = fixture.Item(QStringLiteral("txtName1"));
        QCOMPARE(dropped.Text, QStringLiteral("[d.dName]"));
        QCOMPARE(fixture.Model().BandOf(dropped.Name), BandKind::PageHeader);
        // The item's coordinates are stored relative to the band top and the left margin, so the
        // offsets used to aim the drop come back unchanged.
        QCOMPARE(QPoint(dropped.X, dropped.Y), QPoint(Mm(50), Mm(20)));
    }

    void dragsMoveInHalfMillimetresUnlessAltIsHeld_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::newRow("snapped") << false;
        QTest::newRow("Alt") << true;
    }

    void dragsMoveInHalfMillimetresUnlessAltIsHeld()
    {
        QFETCH(bool, alt);
        DesignerFixture fixture;
        const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
        // With Alt held the expected change is the raw scene delta; otherwise it is that delta
        // passed through Snapped.
        auto expected = [alt](int hundredths) {
            return alt ? hundredths : Snapped(hundredths);
        };

        // The detail band's lower edge, grabbed on its tab left of the paper.
        const ReportBand before = *fixture.Model().Band(BandKind::Detail);
        const BandPlacement *detail = nullptr;
        for (const BandPlacement &placement : fixture.Designer->Scene()->Placements())
            if (placement.Kind == BandKind::Detail)
                detail = &placement;
        QVERIFY(detail);
        // Half the gutter width left of scene x 0 is the middle of the band's tab, and Top plus
        // Height is the band's lower edge.
        const QPoint edge = fixture.OnScreen(
            QPointF(-DesignerBandGraphic::GutterWidth / 2.0, detail->Top + detail->Height));
        const QPoint down = edge + QPoint(0, 23);
        // The 23-pixel drag is converted to a scene delta and then to the value the drag should
        // store; the next line rejects a delta that rounds to nothing, since that would prove
        // nothing.
        const int stretch = expected(fixture.SceneDelta(edge, down).y());
        QVERIFY(stretch != 0);
        Drag(fixture.Page(), edge, down, modifiers);
        QCOMPARE(fixture.Model().Band(BandKind::Detail)->Height, before.Height + stretch);
        QCOMPARE(fixture.Designer->pnlPage->BandHeights[BandKind::Detail]->Hundredths(),
                 before.Height + stretch);

        // An item, taken by its middle.
        const ReportItem remark = fixture.Item(QStringLiteral("txtRemark"));
        const DesignerItemGraphic *graphic = fixture.Designer->Scene()->Graphic(remark.Name);
        // The grab point is the centre of the item's box, which starts a move rather than a
        // resize.
        const QPoint middle = fixture.OnScreen(graphic->mapToScene(graphic->Box().center()));
        const QPoint moved = middle + QPoint(37, 9);
        const QPoint delta = fixture.SceneDelta(middle, moved);
        Drag(fixture.Page(), middle, moved, modifiers);
        QCOMPARE(fixture.Item(remark.Name).X, remark.X + expected(delta.x()));
        QCOMPARE(fixture.Item(remark.Name).Y, remark.Y + expected(delta.y()));
        // A move must leave the width untouched.
        QCOMPARE(fixture.Item(remark.Name).Width, remark.Width);
        const ReportItem placed = fixture.Item(remark.Name);

        // Its lower right handle, now that it is selected.
        const QPoint corner = fixture.OnScreen(graphic->mapToScene(graphic->Box().bottomRight()));
        const QPoint stretched = corner + QPoint(-41, 13);
        const QPoint grown = fixture.SceneDelta(corner, stretched);
        Drag(fixture.Page(), corner, stretched, modifiers);
        QCOMPARE(fixture.Item(remark.Name).Width, placed.Width + expected(grown.x()));
        QCOMPARE(fixture.Item(remark.Name).Height, placed.Height + expected(grown.y()));
        // Resizing from the lower-right handle grows the width and height but keeps the left edge
        // where it was.
        QCOMPARE(fixture.Item(remark.Name).X, placed.X);
        // Only the resize is undone here, so the undos at the end of the test meet the band
        // stretch, the item move and the move into another band.
        fixture.Undo();
        QCOMPARE(fixture.Item(remark.Name), placed);

        // Into another band: dropped with its corner in the page header, it belongs there.
        const ReportItem payee = fixture.Item(QStringLiteral("txtPayee"));
        const ReportBand footer = *fixture.Model().Band(BandKind::PageFooter);
        const int footerTop = fixture.Designer->Scene()->BandGraphic(BandKind::PageFooter)->Placement().Top;
        const int headerTop = fixture.Designer->Scene()->BandGraphic(BandKind::PageHeader)->Placement().Top;
        const DesignerItemGraphic *payeeGraphic = fixture.Designer->Scene()->Graphic(payee.Name);
        const QPoint grip = fixture.OnScreen(payeeGraphic->mapToScene(payeeGraphic->Box().center()));
        // The scene distance from payee's top in the page footer to 10 mm below the page header's
        // top; dragging up by that much puts its corner inside the header.
        const int lift = footerTop + payee.Y - (headerTop + Mm(10));
        const QPoint up
            = grip - QPoint(0, fixture.OnScreen(QPointF(0, lift)).y() - fixture.OnScreen(QPointF(0, 0)).y());
        const QPoint lifted = fixture.SceneDelta(grip, up);
        Drag(fixture.Page(), grip, up, modifiers);
        QCOMPARE(fixture.Model().BandOf(payee.Name), BandKind::PageHeader);
        // The new Y is payee's scene top after the drag minus the header top, that is, its
        // position measured inside the band it now belongs to.
        QCOMPARE(fixture.Item(payee.Name).Y, footerTop + payee.Y + expected(lifted.y()) - headerTop);

        fixture.Undo();
        // Undoing the move between bands must put payee back at its original place in the footer's
        // item order, not merely back into the footer.
        QCOMPARE(*fixture.Model().Band(BandKind::PageFooter), footer); // in its place among the others
        // These two undos reverse the move of txtRemark and then the stretch of the detail band;
        // the resize was undone earlier.
        fixture.Undo();
        fixture.Undo();
        QCOMPARE(fixture.Item(remark.Name), remark);
        QCOMPARE(*fixture.Model().Band(BandKind::Detail), before);
        // Every remaining command has been undone, so the stack is back at its clean point.
        QVERIFY(!fixture.Designer->isWindowModified());
    }

    void savedChangesReadBackExactly()
    {
        DesignerFixture fixture;
        ChangeEverything(fixture);
        const ReportTemplate &model = fixture.Model();
        QCOMPARE(model.FindItem(QStringLiteral("txtHotelTitle"))->Font.Size, 1825);
        QVERIFY(!model.FindItem(QStringLiteral("txtBottomRemark")));
        QCOMPARE(model.Page().MarginLeft, 950);
        QCOMPARE(model.Band(BandKind::Detail)->Height, 525);
        QCOMPARE(model.Band(BandKind::Detail)->RowsPerPage, 6);
        QVERIFY(model.Band(BandKind::ReportFooter) && !model.Band(BandKind::PageFooter));
        QVERIFY(fixture.Designer->SaveTemplate());
        QVERIFY(!fixture.Designer->isWindowModified());
        const ReportTemplate saved = fixture.Model();
        const TemplateReadResult read = ReadTemplateFile(fixture.Path);
        QVERIFY2(read, qPrintable(read.Error));
        // The file read back must equal the model after the save, in every field.
        QCOMPARE(*read.Template, saved);

        // Ten rounds of open, move, save: the item moves by exactly ten steps and nothing
        // else changes by a hundredth.
        const QString name = QStringLiteral("txtCheckIn1");
        const ReportItem item = fixture.Item(name);
        QCOMPARE(item.Name, name);
        for (int round = 0; round < 10; ++round) {
            TfrmReportDesigner designer;
            QVERIFY(designer.OpenTemplate(fixture.Path));
            // Each round opens the file afresh and finds the item 10 hundredths further left per
            // earlier round, so round 3 sees X minus 30.
            QCOMPARE(designer.Document()->Template().FindItem(name)->X, item.X - 10 * round);
            designer.Scene()->SelectNames({name});
            // Ctrl+Shift+Left moves 10 hundredths, so ten rounds move the item 100 in all.
            QTest::keyClick(designer.gvPage, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(designer.SaveTemplate());
        }
        ReportTemplate expected = saved;
        // The expectation is the saved model with that single move applied, so any drift from ten
        // round trips through the file shows up as a mismatch.
        expected.MoveItem(name, item.X - 100, item.Y);
        QCOMPARE(*ReadTemplateFile(fixture.Path).Template, expected);
    }

    void renamingToATakenNameIsRefused()
    {
        DesignerFixture fixture;
        TfrmReportDesigner &designer = *fixture.Designer;
        fixture.Select({QStringLiteral("txtRoomNo1")});
        const int steps = designer.Document()->UndoStack()->count();

        QLineEdit *name = designer.pnlItem->edtName;
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("LBLROOMNO1")); // names ignore letter case
        QTest::keyClick(name, Qt::Key_Return);
        // The refused rename reports exactly one error message, whose text names the rejected
        // name.
        QCOMPARE(fixture.Messages->Messages.size(), 1);
        QCOMPARE(fixture.Messages->Messages.first().Kind, MessageKind::Error);
        QCOMPARE(fixture.Messages->Messages.first().Text,
                 QStringLiteral("名称“LBLROOMNO1”已被另一个对象使用"));
        // The name box returns to the current name, and the next line checks the model still has
        // it.
        QCOMPARE(name->text(), QStringLiteral("txtRoomNo1"));
        QVERIFY(fixture.Model().FindItem(QStringLiteral("txtRoomNo1")));
        // No step is pushed for a refused rename.
        QCOMPARE(designer.Document()->UndoStack()->count(), steps);

        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("txtRoom"));
        QTest::keyClick(name, Qt::Key_Return);
        // Still one message: the valid rename adds none.
        QCOMPARE(fixture.Messages->Messages.size(), 1);
        QCOMPARE(fixture.Item(QStringLiteral("txtRoom")).Text, QStringLiteral("[d.mRoomNo]"));
        // The renamed item stays selected under its new name.
        QCOMPARE(designer.Scene()->SelectedNames(), QStringList{QStringLiteral("txtRoom")});
        fixture.Undo();
        QVERIFY(fixture.Model().FindItem(QStringLiteral("txtRoomNo1")));
        // Undoing the rename also brings the name box back to the old name.
        QCOMPARE(name->text(), QStringLiteral("txtRoomNo1"));
    }

    void pastedCopiesTakeFreeNamesAndAlignWithTheFirstSelected()
    {
        DesignerFixture fixture;
        TfrmReportDesigner &designer = *fixture.Designer;
        const ReportItem price = fixture.Item(QStringLiteral("txtPrice1"));
        const ReportItem days = fixture.Item(QStringLiteral("txtDays1"));
        fixture.Select({QStringLiteral("txtPrice1"), QStringLiteral("txtDays1")});
        designer.mniCopy->trigger();
        designer.mniPaste->trigger();
        // Copies take the next free numbers of their names, and only the pasted copies are
        // selected afterwards.
        QCOMPARE(designer.Scene()->SelectedNames(),
                 (QStringList{QStringLiteral("txtPrice2"), QStringLiteral("txtDays2")}));
        ReportItem copy = fixture.Item(QStringLiteral("txtPrice2"));
        // The copy is offset by 100 on each axis from the item it was copied from.
        QCOMPARE(copy.X, price.X + 100); // moved off its original, which it would hide
        QCOMPARE(copy.Y, price.Y + 100);
        // With name and position set back to the original's, every other field of the copy must
        // match the original.
        copy.Name = price.Name;
        copy.X = price.X;
        copy.Y = price.Y;
        QCOMPARE(copy, price);
        // A pasted copy goes into the band its original came from.
        QCOMPARE(fixture.Model().BandOf(QStringLiteral("txtDays2")), BandKind::PageHeader);

        // txtDays1 is selected first and is the reference for aligning.
        fixture.Select({QStringLiteral("txtDays1"), QStringLiteral("txtPrice2")});
        designer.AlignActions[0]->trigger(); // left
        QCOMPARE(fixture.Item(QStringLiteral("txtPrice2")).X, days.X);
        // The reference item itself does not move.
        QCOMPARE(fixture.Item(QStringLiteral("txtDays1")), days);
        designer.AlignActions[5]->trigger(); // bottom
        // Bottom alignment makes the bottom edges meet; the copy's height equals price.Height, as
        // checked above.
        QCOMPARE(fixture.Item(QStringLiteral("txtPrice2")).Y + price.Height, days.Y + days.Height);
    }

    void doubleClickEditsTheTextInABox()
    {
        DesignerFixture fixture;
        const ReportItem remark = fixture.Item(QStringLiteral("txtRemark"));
        const DesignerItemGraphic *graphic = fixture.Designer->Scene()->Graphic(remark.Name);
        const QPoint middle = fixture.OnScreen(graphic->mapToScene(graphic->Box().center()));
        // Press and release, then double click and release, in the order a real double click
        // delivers them, all at the centre of the box.
        SendMouse(fixture.Page(), QEvent::MouseButtonPress, middle, Qt::LeftButton, {});
        SendMouse(fixture.Page(), QEvent::MouseButtonRelease, middle, Qt::NoButton, {});
        SendMouse(fixture.Page(), QEvent::MouseButtonDblClick, middle, Qt::LeftButton, {});
        SendMouse(fixture.Page(), QEvent::MouseButtonRelease, middle, Qt::NoButton, {});

        auto *box = fixture.Designer->findChild<DesignerTextDialog *>();
        QVERIFY(box);
        QCOMPARE(box->edtText->toPlainText(), remark.Text);
        box->edtText->setPlainText(QStringLiteral("备注："));
        // The cursor goes to the end, so the inserted field is placed after the typed text.
        box->edtText->moveCursor(QTextCursor::End);
        // The field is chosen in the combo box by its data, not by its shown text.
        box->cbbInsertField->setCurrentIndex(box->cbbInsertField->findData(QStringLiteral("d.mRemark")));
        box->btnInsertField->click();
        box->btnOk->click();
        // The dialog's OK stores the typed text with the inserted field as one item text.
        QCOMPARE(fixture.Item(remark.Name).Text, QStringLiteral("备注：[d.mRemark]"));
        fixture.Undo();
        // Both the new text and the insertion reverse in one undo.
        QCOMPARE(fixture.Item(remark.Name), remark);
    }

    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        // With nothing changed, no question is asked and the window closes even though the
        // prepared answer is Cancel.
        QTest::newRow("nothing changed") << false << Answer::Cancel << false << true << false;
        QTest::newRow("save") << true << Answer::Save << true << true << true;
        QTest::newRow("discard") << true << Answer::Discard << true << true << false;
        QTest::newRow("cancel") << true << Answer::Cancel << true << false << false;
    }

    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(bool, change);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        DesignerFixture fixture;
        if (change) {
            fixture.Select({QStringLiteral("txtRemark")});
            QTest::keyClick(fixture.Designer->gvPage, Qt::Key_Up, Qt::ControlModifier);
        }
        // The answer to give if the designer asks whether to save.
        fixture.NextAnswer = answer;
        // Escape on the window starts the close.
        QTest::keyClick(fixture.Designer.get(), Qt::Key_Escape);
        // A question is asked only when there is a change, and the recorded question text is the
        // template's name.
        QCOMPARE(fixture.Questions, asked ? QStringList{ThirdFixed} : QStringList());
        QCOMPARE(fixture.Designer->isVisible(), !closed);
        QCOMPARE(FileBytes(fixture.Path) != fixture.Original, written);
        // SavedAnything must match whether the file was written.
        QCOMPARE(fixture.Designer->SavedAnything(), written);
    }

    void saveAsWritesANewTemplateAndEditsIt()
    {
        DesignerFixture fixture;
        QString proposed;
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &) {
            proposed = path;
            // Records the path the designer proposes and answers with a new name in the same
            // directory, given with an upper-case extension.
            return QFileInfo(path).absolutePath() + QStringLiteral("/我的收据.TPL");
        });
        fixture.Select({QStringLiteral("txtRemark")});
        QTest::keyClick(fixture.Designer->gvPage, Qt::Key_Up, Qt::ControlModifier);
        const bool saved = fixture.Designer->SaveTemplateAs();
        // The chooser is reset before the checks, because a failing QVERIFY returns at once and
        // would otherwise leave it in place.
        SetSaveFileChooser(nullptr);
        QVERIFY(saved);
        QCOMPARE(proposed, fixture.Path);
        // The copy is looked up under a lower-case ".tpl" name.
        const QString copy = fixture.App.FilePath(QStringLiteral("Data/Template/我的收据.tpl"));
        QCOMPARE(*ReadTemplateFile(copy).Template, fixture.Model());
        // Save As must leave the opened file untouched.
        QCOMPARE(FileBytes(fixture.Path), fixture.Original);
        // The title follows the new name and loses its modified mark, since the window now edits
        // the new file.
        QCOMPARE(fixture.Designer->windowTitle(), QStringLiteral("我的收据[*] - 模板设计器"));
        QVERIFY(!fixture.Designer->isWindowModified());
    }

    // Every text of the window is a key of the Chinese language file, which the custom
    // text editor offers, and the English file leaves none of them in Chinese, down to
    // the lists the window fills itself.
    void theDesignerSpeaksBothLanguages()
    {
        TestAppDir app(TestAppDir::WithShippedFiles);
        const QString path = app.FilePath(QStringLiteral("Data/Template/t.tpl"));
        // The shipped template is copied under a plain name so that the test can open it later.
        QFile::copy(SourcePath(QStringLiteral("Data/Template/") + ThirdFixed + QStringLiteral(".tpl")), path);
        const auto pairs
            = IniReadSection(QStringLiteral("Translations"), LanguageFilePath(QStringLiteral("简体中文")));
        QVERIFY(pairs.has_value());
        QSet<QString> keys;
        // Keys are case-folded on both sides, so a window text matches a key that differs only in
        // letter case.
        for (const auto &pair : *pairs)
            keys.insert(pair.first.toCaseFolded());

        SetCurrentLanguageName(QStringLiteral("简体中文"));
        QStringList missing;
        {
            TfrmReportDesigner designer;
            for (const QString &text : TranslatableTexts(&designer))
                if (HasChinese(text) && !keys.contains(text.toCaseFolded()))
                    missing.append(text);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not in 简体中文.ini: " + missing.join(" | ")));

        SetCurrentLanguageName(QStringLiteral("English"));
        // Only the construction happens while English is current; the language is set back to
        // Chinese before the template is opened.
        TfrmReportDesigner designer;
        SetCurrentLanguageName(QStringLiteral("简体中文"));
        QVERIFY(designer.OpenTemplate(path));
        QStringList texts = TranslatableTexts(&designer);
        // The formats on offer are what a template holds ("yyyy年M月d日"), not texts of the window.
        for (const QComboBox *combo : designer.findChildren<QComboBox *>())
            for (int index = 0; index < combo->count() && combo != designer.pnlItem->cbbFormat; ++index)
                texts.append(combo->itemText(index));
        const QTreeWidget *fields = designer.tvFields;
        for (int column = 0; column < fields->columnCount(); ++column)
            texts.append(fields->headerItem()->text(column));
        // Field sets give their text in column 0, and their fields are read from column 1.
        for (int set = 0; set < fields->topLevelItemCount(); ++set) {
            texts.append(fields->topLevelItem(set)->text(0));
            for (int index = 0; index < fields->topLevelItem(set)->childCount(); ++index)
                texts.append(fields->topLevelItem(set)->child(index)->text(1));
        }
        // Band titles are drawn on the page rather than held by widgets, so they are collected
        // from the scene.
        for (const BandPlacement &placement : designer.Scene()->Placements())
            texts.append(designer.Scene()->BandGraphic(placement.Kind)->Title());
        // Only texts still containing Chinese remain, and each one is a text the English file left
        // untranslated.
        texts.removeIf([](const QString &text) { return !HasChinese(text); });
        QVERIFY2(texts.isEmpty(), qPrintable("not in English.ini: " + texts.join(" | ")));
    }
};

// Creates the application object and runs every test slot of the class.
QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
