/*
 * Creates a group box, push button or drop-down list parented to `parent`, so Qt's object tree
 * owns it. Its objectName, caption and items are converted from UTF-8 C strings.
 */
#include "ui/blocks/NamedControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

QGroupBox* namedGroup(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

QPushButton* namedButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

QComboBox* namedList(const char* name, std::initializer_list<const char*> items, const char* hint,
                     QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(name));
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    // Adding the first item makes a combo box select it; index -1 clears that selection.
    list->setCurrentIndex(-1);
    if (hint)
        list->setToolTip(QString::fromUtf8(hint));
    return list;
}
