#pragma once
// Working a window's controls by objectName as a user would: find, click, type, choose, read.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// The control `name` of `window`; a missing control ends the test program.
template <class T = QWidget> T* control(const QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
template <class T = QWidget> T* control(const QWidget* window, const char* name) {
    return control<T>(window, QString::fromUtf8(name));
}

inline void click(const QWidget* window, const char* name) {
    control<QAbstractButton>(window, name)->click();
}

// Typing `text` over whatever the field holds.
inline void type(const QWidget* window, const char* name, const char* text) {
    auto* field = control<QLineEdit>(window, name);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromUtf8(text));
}

// The user picks item `index` of a drop-down list.
inline void choose(const QWidget* window, const char* name, int index) {
    auto* list = control<QComboBox>(window, name);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The text a field, label or button shows.
inline QString text(const QWidget* window, const QString& name) {
    QWidget* widget = control(window, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    qFatal("control %s shows no text", qPrintable(name));
}
inline QString text(const QWidget* window, const char* name) {
    return text(window, QString::fromUtf8(name));
}

inline bool ticked(const QWidget* window, const char* name) {
    return control<QAbstractButton>(window, name)->isChecked();
}
