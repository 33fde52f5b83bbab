#pragma once

#include "statistics/StatisticsQuery.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RefreshPicture;

// What a statistics window can export its grid as.
enum class StatExportKind { Excel, Word, Html };

// The conditions area both statistics windows own: six conditions with their fields, the
// show style and the buttons 统计, 导出Excel, 导出Word and 导出Html. The switches and the show
// style are kept in Config.ini, shared by both windows; dates, the typed number and the
// list choices are not kept.
class StatConditionsBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit StatConditionsBox(QWidget *parent = nullptr);
    // Once the texts are in the window's language: each button as wide as its picture and
    // text need, never narrower than designed.
    void FitButtonsToTexts();

    QCheckBox *chkReceiptDate = nullptr;
    QDateEdit *edtBegein = nullptr;
    QLabel *lbl2 = nullptr;
    QDateEdit *edtEnd = nullptr;
    QCheckBox *chkReceiptNO = nullptr;
    QLineEdit *edtReceiptNO = nullptr;
    QCheckBox *chkPayee = nullptr;
    QComboBox *cbbPayee = nullptr;
    RefreshPicture *imgRefreshPayee = nullptr;
    QCheckBox *chkRoomNo = nullptr;
    QComboBox *cbbRoomNo = nullptr;
    RefreshPicture *imgRefreshRoomNo = nullptr;
    QCheckBox *chkCheckIn = nullptr;
    QDateEdit *edtCheckIn = nullptr;
    QCheckBox *chkCheckOut = nullptr;
    QDateEdit *edtCheckOut = nullptr;
    QLabel *lbl1 = nullptr;
    QComboBox *cbbShowStyle = nullptr;
    QPushButton *btnStat = nullptr;
    QPushButton *btnExportExcel = nullptr;
    QPushButton *btnExportDoc = nullptr;
    QPushButton *btnExportHtml = nullptr;

    // The show style stored in Config.ini, selected without the change handler, so the
    // export buttons keep their states.
    void LoadShowStyle();
    // Dates reset (the month so far, check-in and check-out today), the six switches from
    // Config.ini with their fields enabled to match, the payee and room lists refilled.
    void InitStatFilters();
    // The conditions as they are set now.
    StatConditions Conditions() const;
    // 0 numbers, 1 bars, 2 pie, 3 line, 4 area, 5 points.
    int ShowStyle() const;

    void chkReceiptDateClick();
    void chkReceiptNOClick();
    void chkRoomNoClick();
    void chkCheckInClick();
    void chkCheckOutClick();
    void chkPayeeClick();
    void imgRefreshRoomNoClick();
    void imgRefreshPayeeClick();
    void cbbShowStyleChange(int index);

Q_SIGNALS:
    void StatRequested();
    void ExportRequested(StatExportKind kind);
    // The operator chose another show style (not sent by LoadShowStyle).
    void ShowStyleChanged(int index);

private:
    void EnableFields();
};
