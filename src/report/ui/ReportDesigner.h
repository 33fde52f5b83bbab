#pragma once

#include <QString>

#include <functional>

class QWidget;
class ReportTemplate;

// Shows what the page being designed would print. The designer knows templates, not
// receipts; whoever opens it hands in the preview with a receipt.
using TemplatePreview = std::function<void(const ReportTemplate &report, QWidget *parent)>;

// Opens the template file in the designer, modal, and waits until the operator closes
// it. A file that cannot be read as a template is reported and not opened. Returns
// whether the designer saved anything (to this file or, with "另存为", to another).
bool OpenReportDesigner(const QString &templatePath, QWidget *parent, const TemplatePreview &preview);
