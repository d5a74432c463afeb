#pragma once
// Working a window's controls by objectName as a user would: find, click, type, choose, read.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <functional>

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

// The Auto Write controls of `window`, whatever their class, as the windows name them: a check box
// whose objectName holds "AutoWrite" or whose caption begins "Auto Write" or "Automatic Write".
inline QList<QAbstractButton*> autoWriteControls(const QWidget* window) {
    QList<QAbstractButton*> found;
    for (QAbstractButton* box : window->findChildren<QAbstractButton*>())
        if (box->isCheckable() &&
            (box->objectName().contains(QLatin1String("AutoWrite"), Qt::CaseInsensitive) ||
             box->text().startsWith(QLatin1String("Auto Write"), Qt::CaseInsensitive) ||
             box->text().startsWith(QLatin1String("Automatic Write"), Qt::CaseInsensitive)))
            found << box;
    return found;
}

// Switches every Auto Write control of `window` on as the user does: a click on each one that is
// off. Returns the ones still off after it.
inline QList<QAbstractButton*> switchAutoWriteOn(const QWidget* window) {
    QList<QAbstractButton*> off;
    for (QAbstractButton* box : autoWriteControls(window)) {
        if (!box->isChecked())
            box->click();
        if (!box->isChecked())
            off << box;
    }
    return off;
}

// The user clicks tab `index` of `bar`.
inline void clickTab(QTabBar* bar, int index) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Runs `atPage` on what `window` shows now and again after each other tab of its tab bars (of its
// tab widgets and its own) is clicked, tab bars that such a page shows included; `settle` runs
// after each click. Each bar is given back the tab it showed.
inline void forEveryPage(QWidget* window, const std::function<void()>& settle,
                         const std::function<void()>& atPage, QList<QTabBar*> seen = {}) {
    atPage();
    QList<QPointer<QTabBar>> bars;
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (bar->isVisible() && !seen.contains(bar))
            bars << bar;
    for (const QPointer<QTabBar>& bar : bars)
        seen << bar.data();
    for (const QPointer<QTabBar>& bar : bars) {
        if (!bar || !bar->isVisible())
            continue;
        const int back = bar->currentIndex();
        for (int tab = 0; bar && tab < bar->count(); ++tab)
            if (tab != back && bar->isTabEnabled(tab)) {
                clickTab(bar, tab);
                settle();
                forEveryPage(window, settle, atPage, seen);
            }
        if (bar && bar->currentIndex() != back) {
            clickTab(bar, back);
            settle();
        }
    }
}
