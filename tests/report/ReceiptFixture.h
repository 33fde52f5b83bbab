#pragma once

#include "report/DataSet.h"
#include "report/PreparedReport.h"

#include <QImage>
#include <QString>
#include <QStringList>

// A receipt as the printing code hands it to a template: data set "d" with one row per
// guest (one row of empty guest fields when there are none), data set "s" with the print
// settings, and the hotel's logo and QR code.
namespace ReceiptFixture {

// longTexts: every guest named with 40 characters, a 200-character remark and amounts of
// 9,999,999,999.99, to show what a template does with text too long for its boxes.
DataSet Receipt(int guests, bool longTexts = false);
DataSet Settings();
QImage Logo();
QImage QRCode();

// The shipped templates: file name without ".tpl", and a short ASCII name for pictures.
struct ShippedTemplate
{
    QString Name;
    QString Slug;
};
QList<ShippedTemplate> ShippedTemplates();
QString ShippedTemplatePath(const QString &name);

// Reads a shipped template and prepares it for the receipt with its pictures and the copy
// labels "① 存根联", "② 客户联" and "③ 财务联" (one to each part of a sheet of several),
// as the print path does with all parts on one sheet. Fails the calling test when the template
// does not read.
bool PrepareShipped(const QString &name, int guests, PreparedReport &report, bool longTexts = false);

} // namespace ReceiptFixture
