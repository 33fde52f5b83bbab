/*
 * Fills a combo box with the template files of the template folder and selects the first when any
 * exist.
 */
#include "TemplateCombo.h"

#include "core/ui/ComboBoxHelper.h"
#include "report/TemplateList.h"

#include <QComboBox>

int BindTemplateCombo(QComboBox *combo)
{
    if (combo == nullptr)
        return 0;
    SearchFilesToCombo(TemplateFolder(), combo, true, TemplateExtension);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    return combo->count();
}
