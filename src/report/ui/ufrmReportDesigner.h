#pragma once

#include "localisation/LanguageHelper.h"
#include "report/DesignerEdits.h"

#include <QDialog>

#include <functional>

class DesignerDocument;
class DesignerFieldList;
class DesignerItemPanel;
class DesignerPagePanel;
class DesignerRuler;
class DesignerScene;
class DesignerView;
class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QScrollArea;
class QStackedWidget;
class QToolBar;

// The template designer: the receipt paper at true scale with rulers, the bands and
// their items, the fields to put on it, a property panel and undo for every change. It
// edits one template file and writes back to it; "另存为" writes a copy under a new
// name, which becomes the file edited.
class TfrmReportDesigner : public QDialog
{
    Q_OBJECT

public:
    enum class UnsavedAnswer { Save, Discard, Cancel };
    // What to do with unsaved changes before the window closes. Tests answer in place of
    // the operator.
    using UnsavedQuestion = std::function<UnsavedAnswer(QWidget *parent, const QString &templateName)>;

    explicit TfrmReportDesigner(QWidget *parent = nullptr);
    ~TfrmReportDesigner() override;

    // Shows the reason and returns false when the file cannot be read as a template.
    bool OpenTemplate(const QString &path);
    bool SaveTemplate();
    bool SaveTemplateAs();
    bool SavedAnything() const { return FSavedAnything; }
    void SetUnsavedQuestion(UnsavedQuestion question) { FUnsavedQuestion = std::move(question); }
    // "预览" does nothing until a preview is handed in.
    void SetPreview(std::function<void(const ReportTemplate &, QWidget *)> preview)
    {
        FPreview = std::move(preview);
    }

    DesignerDocument *Document() const { return FDocument; }
    DesignerScene *Scene() const { return FScene; }

    // The edits of the menus and the toolbar.
    void InsertItem(ItemKind kind, const QString &field = {});
    void DeleteSelection();
    void CopySelection();
    void CutSelection();
    void Paste();
    void SelectAll();
    void AlignSelection(Alignment alignment);
    void MatchSelection(SizeMatch match);
    void NudgeSelection(int dx, int dy);
    void EditItem(const QString &name);
    void Preview();

    QMenuBar *mnuMain = nullptr;
    QToolBar *tbMain = nullptr;
    DesignerView *gvPage = nullptr;
    DesignerRuler *rulHorizontal = nullptr;
    DesignerRuler *rulVertical = nullptr;
    DesignerFieldList *tvFields = nullptr;
    QScrollArea *scrProperties = nullptr;
    QStackedWidget *stkProperties = nullptr;
    DesignerItemPanel *pnlItem = nullptr;
    DesignerPagePanel *pnlPage = nullptr;
    QComboBox *cbbZoom = nullptr;
    QLabel *lblPosition = nullptr;
    QLabel *lblSelection = nullptr;

    QAction *mniSave = nullptr;
    QAction *mniSaveAs = nullptr;
    QAction *mniPreview = nullptr;
    QAction *mniClose = nullptr;
    QAction *mniUndo = nullptr;
    QAction *mniRedo = nullptr;
    QAction *mniCut = nullptr;
    QAction *mniCopy = nullptr;
    QAction *mniPaste = nullptr;
    QAction *mniDelete = nullptr;
    QAction *mniSelectAll = nullptr;
    QAction *mniInsertText = nullptr;
    QAction *mniInsertField = nullptr;
    QAction *mniInsertPicture = nullptr;
    QAction *mniInsertLine = nullptr;
    QAction *mniInsertRectangle = nullptr;
    QList<QAction *> AlignActions; // left, centre, right, top, middle, bottom
    QList<QAction *> SizeActions;  // same width, height, size
    QAction *mniZoomIn = nullptr;
    QAction *mniZoomOut = nullptr;
    QAction *mniFitWidth = nullptr;
    QAction *mniActualSize = nullptr;

public Q_SLOTS:
    void reject() override; // Esc and the close button ask about unsaved changes first

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    QWidget *CreateCentre();
    QWidget *CreateStatusBar();
    QAction *Action(const char *name, const QString &text, const QKeySequence &shortcut = {});
    void UpdateTitle();
    void UpdateSelectionState();
    void KeepPropertiesWhole();
    void UpdateZoomBox(double percent);
    void ZoomChosen(int index);
    bool MayClose();
    QString Tr(const QString &text) const { return FLanguage.Translate(text); }

    LanguageTable FLanguage;
    DesignerDocument *FDocument = nullptr;
    DesignerScene *FScene = nullptr;
    QString FTitle;
    bool FSavedAnything = false;
    bool FShown = false;
    UnsavedQuestion FUnsavedQuestion;
    std::function<void(const ReportTemplate &, QWidget *)> FPreview;
};
