#include "ui/blocks/DisplayOnly.h"

#include <QStyle>
#include <QWidget>

namespace {
const char* const DisplayOnlyProperty = "displayOnly";
}

void makeDisplayOnly(QWidget* panel) {
    // The window style draws what sits on such a panel as readable text (the property selects
    // its rule), so the colours survive every later polish of the widgets.
    panel->setProperty(DisplayOnlyProperty, true);
    panel->setEnabled(false);
    QList<QWidget*> widgets = panel->findChildren<QWidget*>();
    widgets.prepend(panel);
    for (QWidget* widget : widgets) {
        if (widget->testAttribute(Qt::WA_WState_Polished)) { // polished before it was marked
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
    }
}

bool isDisplayOnly(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (widget->property(DisplayOnlyProperty).toBool())
            return true;
    return false;
}
