#pragma once
// Controls made with their objectName, caption and hint in one call (a null hint gives none).

#include <initializer_list>

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

QGroupBox* namedGroup(const char* name, const char* caption, QWidget* parent);
QPushButton* namedButton(const char* name, const char* caption, const char* hint, QWidget* parent);
// A drop-down list of `items`; it starts with no item selected.
QComboBox* namedList(const char* name, std::initializer_list<const char*> items, const char* hint,
                     QWidget* parent);
