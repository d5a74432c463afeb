#pragma once
// Every window of both programs' catalogs, opened as a user opens it on the program's default
// bench: the adapter the README's bench table names for the item chosen in the Options menu, the
// window opened from its menu item, its address left as the window opens. The conformance suites
// go through this header; each program's half is its own library (kelmora_catalog_windows,
// pardune_catalog_windows), since the two programs' headers never meet in one unit.
//
//   for (const auto& open : {kelmoraCatalogWindows, parduneCatalogWindows}) {
//       auto rig = open();                      // a fresh frame on the default bench
//       for (std::size_t i = 0; i < rig->windows().size(); ++i) ...
//   }

#include "emulator/SimulatedKit.h"
#include "ui/core/SendLoop.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One entry of a program's catalog as the suites see it.
struct CatalogWindow {
    QString program;           // "Kelmora", "Pardune"
    QString menu;              // the title of the Device sub-menu that holds the item
    QString item;              // the menu item's objectName
    QString caption;           // the menu item's text
    QString windowClass;       // "TfrmPCA9554"
    int adapter = 0;           // the kit's id of the adapter that serves it (its Options item)
    int address = -1;          // the 7-bit address of its chip; -1: the SPI memory in the socket
    QString model;             // the simulated chip or memory
    bool fixedAddress = false; // the window talks to its chip's fixed address (no address control)
    // The objectName of the address control of the entry's own group, where the window holds
    // groups for several chips (empty: the window's one address control, if any).
    QString addressControl;
};

// The part of `window` that serves one chip of a window with groups for several: the group box
// or tab page that holds the entry's address control (the whole window when it names none).
inline QWidget& groupOf(QWidget& window, const CatalogWindow& entry) {
    if (entry.addressControl.isEmpty())
        return window;
    QWidget* control = window.findChild<QWidget*>(entry.addressControl);
    for (QWidget* part = control; part && part != &window; part = part->parentWidget())
        if (qobject_cast<QGroupBox*>(part) || qobject_cast<QStackedWidget*>(part->parentWidget()))
            return *part;
    return window;
}

// One program's frame window on its default bench, on virtual time, with every dialog answered
// through the dialog seam (unanswered: the default button, a cancelled file dialog).
class CatalogWindows {
public:
    virtual ~CatalogWindows() = default;
    // Every entry of the program's catalogs, in the order of its Device menu.
    virtual const std::vector<CatalogWindow>& windows() const = 0;
    // Opens entry `index` as a user does: its adapter chosen in the Options menu, its item
    // clicked. Returns the window, nullptr when none opened.
    virtual DeviceWindow* open(std::size_t index) = 0;
    // The 7-bit address the window of entry `index` shows in its address control; -1 when it
    // shows none.
    virtual int shownAddress(QWidget& window, std::size_t index) const = 0;
    virtual MainFrame& frame() = 0;
    virtual SimulatedKit& kit() = 0;
    virtual ScriptedDialogs& dialogs() = 0;
    // Delivers the kit's callbacks and the window work they posted.
    virtual void settle() = 0;
    QString status() { return frame().pnlStatusBar->panelText(0); }
};

// Kelmora's and Pardune's catalogs; the settings go to the test's own folder (isolateSettings).
std::unique_ptr<CatalogWindows> kelmoraCatalogWindows();
std::unique_ptr<CatalogWindows> parduneCatalogWindows();

// Once the window's events run, a send loop that runs in `window` is stopped as the user stops it:
// its button clicked again.
inline void stopSendLoopsSoon(QWidget& window) {
    QTimer::singleShot(0, &window, [&window] {
        for (SendLoop* loop : window.findChildren<SendLoop*>())
            if (loop->running())
                if (auto* button = qobject_cast<QAbstractButton*>(loop->parent()))
                    button->click();
    });
}

// The push buttons of `window` a user can press, each once: those shown now, then those of every
// other page of its tab widgets (the page made current first). `press` gets each enabled
// button; a send loop the button starts is stopped after its first pass; a button that closed
// the window ends the walk. With a `scope` (a group of the window), only its buttons. Returns the
// buttons pressed.
inline int pressEveryButton(QWidget& window, const std::function<void(QPushButton&)>& press,
                            QWidget* scope = nullptr) {
    if (!scope)
        scope = &window;
    // A scope on a tab page: that page made current first.
    for (QWidget* part = scope; part && part != &window; part = part->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(part->parentWidget()))
            pages->setCurrentWidget(part);
    QPointer<QWidget> alive(&window);
    QList<QPushButton*> done;
    int pressed = 0;
    auto pressShown = [&] {
        std::vector<QPointer<QPushButton>> shown;
        for (QPushButton* button : scope->findChildren<QPushButton*>())
            if (!done.contains(button) && button->isVisibleTo(&window) && button->isEnabled())
                shown.emplace_back(button);
        for (const QPointer<QPushButton>& button : shown) {
            if (!alive)
                return;
            if (!button || done.contains(button.data()) || !button->isEnabled())
                continue;
            done << button.data();
            stopSendLoopsSoon(window);
            press(*button);
            ++pressed;
        }
    };
    pressShown();
    for (const QPointer<QTabWidget> tab : scope->findChildren<QTabWidget*>())
        for (int page = 0; alive && tab && page < tab->count(); ++page) {
            tab->setCurrentIndex(page);
            QCoreApplication::processEvents();
            pressShown();
        }
    return pressed;
}
