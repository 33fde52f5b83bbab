#pragma once

#include "statistics/ShiftReport.h"
#include "statistics/ShiftReportPrint.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;
class StatusLine;
class StringGridModel;

// The shift report (交班报表): a clerk's receipts of a span with their sums and the
// missing numbers, shown, printed and exported through the shift report template; 交班
// records the end of the span so the clerk's next report starts there. Administrators
// choose any clerk, everyone else sees their own shift only.
class TfrmShiftReport : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmShiftReport(QWidget *parent = nullptr);

    QLabel *lblPayee = nullptr;
    QComboBox *cbbPayee = nullptr;
    QLabel *lblBegin = nullptr;
    QDateTimeEdit *edtBegin = nullptr;
    QLabel *lblEnd = nullptr;
    QDateTimeEdit *edtEnd = nullptr;
    QPushButton *btnStat = nullptr;
    QLabel *lblSummary = nullptr;
    QLabel *lblGaps = nullptr;
    QTableView *sgList = nullptr;
    StringGridModel *ListModel = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExportExcel = nullptr;
    QPushButton *btnExportPdf = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnCloseShift = nullptr;
    QLabel *lblMsg = nullptr;
    StatusLine *tmrAutoHideMsg = nullptr;

    // The clerks offered and the span from the chosen clerk's last close up to now.
    void LoadChoices();
    void cbbPayeeChange();
    void btnStatClick();
    void btnPreviewClick();
    void btnPrintClick();
    void btnExportExcelClick();
    void btnExportPdfClick();
    void btnDesignClick();
    void btnCloseShiftClick();

    const std::optional<ShiftReport> &Report() const { return FReport; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowReport();
    // The report of the chosen clerk and span, read now; empty after saying why not.
    bool ReadReport();
    void ShowProblem(const QString &problem);
    // The report read anew and laid out through its template; empty after saying why not.
    std::optional<PreparedShiftReport> PreparedPages();
    void ShowPages(bool preview);

    std::optional<ShiftReport> FReport;
};
