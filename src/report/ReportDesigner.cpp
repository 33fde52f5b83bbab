/*
 * Runs the designer modally for one file; returns false at once when the template cannot be
 * opened.
 */
#include "ReportDesigner.h"

#include "report/ufrmReportDesigner.h"

bool OpenReportDesigner(const QString &templatePath, QWidget *parent)
{
    TfrmReportDesigner designer(parent);
    if (!designer.OpenTemplate(templatePath))
        return false;
    designer.exec();
    return designer.SavedAnything();
}
