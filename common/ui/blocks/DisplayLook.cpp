/*
 * Gives the instrument displays their shared look: a bold fixed-width font, a lime-on-black style
 * sheet and a sunken, framed read-out label.
 */
#include "ui/blocks/DisplayLook.h"

#include <QFontDatabase>
#include <QLabel>

QFont displayFont(int pointSize) {
    // Starts from the system's fixed-width font so digits keep equal widths.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

void paintLimeOnBlack(QWidget* widget) {
    widget->setStyleSheet(QStringLiteral("color: lime; background-color: black;"));
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QLabel* readout(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(80);
    paintLimeOnBlack(label);
    return label;
}
