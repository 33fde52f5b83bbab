#pragma once

#include "localisation/LanguageHelper.h"
#include "report/ReportTemplate.h"

#include <QMap>
#include <QWidget>

#include <functional>

class DesignerDocument;
class MillimetreBox;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The paper and the bands, shown while no item is selected: paper size (A4, a third or
// a half of A4, or any size), orientation, margins, the print offset for pre-printed
// paper, which bands the template has, their heights and the detail band's fixed rows.
class DesignerPagePanel : public QWidget
{
    Q_OBJECT

public:
    DesignerPagePanel(DesignerDocument *document, const LanguageTable &language, QWidget *parent = nullptr);

    void Refresh();

    QComboBox *cbbPaper = nullptr;
    MillimetreBox *edtPageWidth = nullptr;
    MillimetreBox *edtPageHeight = nullptr;
    QComboBox *cbbOrientation = nullptr;
    MillimetreBox *edtMarginLeft = nullptr;
    MillimetreBox *edtMarginTop = nullptr;
    MillimetreBox *edtMarginRight = nullptr;
    MillimetreBox *edtMarginBottom = nullptr;
    MillimetreBox *edtOffsetX = nullptr;
    MillimetreBox *edtOffsetY = nullptr;
    QMap<BandKind, QCheckBox *> BandChecks;
    QMap<BandKind, MillimetreBox *> BandHeights;
    QSpinBox *edtRowsPerPage = nullptr;

private:
    void ChangePage(const std::function<void(PageSetup &)> &change);
    void PaperChosen();
    void SetBandPresent(BandKind kind, bool present);

    DesignerDocument *FDocument;
    LanguageTable FLanguage;
    bool FCustomChosen = false;
};
