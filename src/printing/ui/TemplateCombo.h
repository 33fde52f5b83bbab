#pragma once

class QComboBox;

// The template choice of the main window: clears the combo box, lists the templates and
// selects the first when there is any. Returns the number of templates.
int BindTemplateCombo(QComboBox *combo);
