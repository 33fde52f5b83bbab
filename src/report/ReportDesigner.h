#pragma once

#include <QString>

class QWidget;

// Opens the template file in the designer, modal, and waits until the operator closes
// it. A file that cannot be read as a template is reported and not opened. Returns
// whether the designer saved anything (to this file or, with "另存为", to another).
bool OpenReportDesigner(const QString &templatePath, QWidget *parent);
