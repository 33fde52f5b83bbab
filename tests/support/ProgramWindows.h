/*
 * Lists each top-level window of the program with a display name and a factory, so a test can walk
 * them all. ProgramWindows builds the list afresh on each call. No window is constructed until its
 * factory is called, and each call makes a new window owned by the returned unique_ptr.
 */
#pragma once

// Every top-level window of the program, each made fresh on the program folder of the
// test; for the tests that walk them all (texts, names, keys).
#include "app/login/ufrmLogin.h"
#include "app/ui/ufrmHelp.h"
#include "app/ui/ufrmMain.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "maintenance/ui/ufrmDatabaseRestore.h"
#include "masterdata/ui/ufrmRemark.h"
#include "masterdata/ui/ufrmRoom.h"
#include "masterdata/ui/ufrmUser.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "printing/ui/ufrmTemplate.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "report/ui/ufrmReportDesigner.h"
#include "statistics/ui/ufrmShiftReport.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmStatSale.h"
#include "support/TestSupport.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

// In a fixed order: the login first, the main window second, the designer last.
inline QList<QPair<QString, WindowFactory>> ProgramWindows()
{
    // Fifteen named entries, each pairing a label with a lambda that takes no arguments.
    return {
        {"login",
         [] {
             // Built with no arguments and returned as a unique_ptr<QWidget>, so deleting it
             // through the base pointer relies on QWidget's virtual destructor.
             return std::unique_ptr<QWidget>(new TfrmLogin);
         }},
        {"main window",
         [] {
             return std::unique_ptr<QWidget>(new TfrmMain);
         }},
        {"help",
         [] {
             return std::unique_ptr<QWidget>(new TfrmHelp);
         }},
        {"receipt number",
         [] {
             return std::unique_ptr<QWidget>(new TfrmReceiptNO);
         }},
        {"rooms",
         [] {
             return std::unique_ptr<QWidget>(new TfrmRoom);
         }},
        {"remarks",
         [] {
             return std::unique_ptr<QWidget>(new TfrmRemark);
         }},
        {"users",
         [] {
             return std::unique_ptr<QWidget>(new TfrmUser);
         }},
        {"print settings",
         [] {
             return std::unique_ptr<QWidget>(new TfrmPrintSetting);
         }},
        {"templates",
         [] {
             return std::unique_ptr<QWidget>(new TfrmTemplate);
         }},
        {"backup",
         [] {
             return std::unique_ptr<QWidget>(new TfrmDatabaseBackup);
         }},
        {"restore",
         [] {
             return std::unique_ptr<QWidget>(new TfrmDatabaseRestore);
         }},
        {"receipt statistics",
         [] {
             return std::unique_ptr<QWidget>(new TfrmStatReceipt);
         }},
        {"sales statistics",
         [] {
             return std::unique_ptr<QWidget>(new TfrmStatSale);
         }},
        {"shift report",
         [] {
             return std::unique_ptr<QWidget>(new TfrmShiftReport);
         }},
        {"designer",
         [] {
             // New windows belong before this entry, since the order above puts the designer last.
             return std::unique_ptr<QWidget>(new TfrmReportDesigner);
         }},
    };
}
