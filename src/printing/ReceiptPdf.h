#pragma once

#include <QString>

class PreparedReport;

// A stored receipt as a PDF to send to the guest: the pages its template prints (every
// copy label), with the same text layer as the printout.

// The proposed file name: the receipt number with ".pdf"; characters a file name cannot
// hold become "_".
QString ReceiptPdfFileName(const QString &receiptNumber);

// Writes the receipt through the named template to path; the file appears whole or not
// at all. Empty on success, otherwise why not, in the program's words.
QString WriteReceiptPdf(const QString &receiptNumber, const QString &templateName, const QString &path);

// Writes prepared pages as a PDF the same way (whole or not at all, with the bits of the
// user's umask): empty on success, otherwise why not.
QString WritePreparedPdf(const PreparedReport &report, const QString &path);
