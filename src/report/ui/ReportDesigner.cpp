/*
 * Runs one modal designer session: an unreadable file returns false before exec; otherwise the
 * result is whether any save succeeded.
 */
#include "ReportDesigner.h"

#include "report/ui/ufrmReportDesigner.h"

bool OpenReportDesigner(const QString &templatePath, QWidget *parent, const TemplatePreview &preview)
{
    TfrmReportDesigner designer(parent);
    designer.SetPreview(preview);
    if (!designer.OpenTemplate(templatePath))
        return false;
    designer.exec();
    return designer.SavedAnything();
}
