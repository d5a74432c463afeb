#pragma once
// Every window of both programs' catalogs, opened as a user opens it on the program's default
// bench: the adapter the README's bench table names for the item chosen in the Options menu, the
// window opened from its menu item, its address left as the window opens. The conformance suites
// go through this header; each program's half is its own library (kelmora_catalog_windows,
// pardune_catalog_windows), since the two programs' headers never meet in one unit.
//
//   void check_data() { addCatalogRows(); }    // one row a window of both programs
//   void check() {
//       OPEN_CATALOG_ROW(open);                // the row's window in a fresh frame
//       ... open.window, open.rig->kit(), open.frames(), open.boxes()
//   }

#include "emulator/SimulatedKit.h"
#include "link/StatusTexts.h"
#include "support/FrameBench.h"
#include "ui/blocks/SendLoop.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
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
    QStringList read; // the buttons that read the chip, in the order the catalog gives them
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
// through the dialog seam (unanswered: the default button, a cancelled file dialog). Each question
// lets queued work run while it is open, as a real box does.
class CatalogWindows {
public:
    virtual ~CatalogWindows() = default;
    // Every entry of the program's catalogs, in the order of its Device menu.
    virtual const std::vector<CatalogWindow>& windows() const = 0;
    // Opens entry `index` as a user does: its adapter chosen in the Options menu, its item
    // clicked. Returns the window, nullptr when none opened.
    virtual DeviceWindow* open(std::size_t index) = 0;
    // Makes the bench adapter `adapter` (a kit id) the active one through its Options item.
    virtual bool chooseAdapter(int adapter) = 0;
    // The 7-bit address the window of entry `index` shows in its address control; -1 when it
    // shows none.
    virtual int shownAddress(QWidget& window, std::size_t index) const = 0;
    // Gives the window of entry `index` work for its send buttons and its send loop: an expert
    // mode gets one message that reads the entry's chip, as its sequence too. Other windows need
    // none.
    virtual void giveWork(QWidget& window, std::size_t index) = 0;
    // The expert mode lets its window go without asking to save the work it was given.
    virtual void forgetWork() = 0;
    virtual const StatusTable& statusTable() const = 0;
    virtual MainFrame& frame() = 0;
    virtual SimulatedKit& kit() = 0;
    virtual ScriptedDialogs& dialogs() = 0;
    // Delivers the kit's callbacks and the window work they posted.
    virtual void settle() = 0;

    QString status() { return frame().pnlStatusBar->panelText(0); }
    QString statusText(TAdapterStatus code) const {
        return QString::fromStdString(statusTable().panelText(code));
    }
    // Takes every chip off `adapter`: its I2C bus emptied, no memory wired to its chip select.
    void removeChips(int adapter) {
        SimAdapter& sim = kit().adapter(adapter);
        for (int address = 0; address < 0x80; ++address)
            if (sim.i2c().deviceAt(std::uint8_t(address)))
                sim.i2c().remove(std::uint8_t(address));
        sim.firmware().spi().selectSocket(std::numeric_limits<std::size_t>::max());
    }
    void unplug(int adapter) {
        kit().unplug(adapter);
        settle();
    }
};

// What the two programs' halves share: the rig of the program's frame window (LauncherRig,
// ParduneLauncherRig), the list of its entries, the catalog's `choose` of an adapter and the
// program's expert mode (`expert`: its form variable).
template <class Rig, auto choose, auto* expert> class CatalogWindowsOn : public CatalogWindows {
public:
    CatalogWindowsOn() { rig_.letBoxesRunQueuedWork(); }
    ~CatalogWindowsOn() override { forgetWork(); }
    const std::vector<CatalogWindow>& windows() const override { return windows_; }
    bool chooseAdapter(int adapter) override {
        const bool chosen = choose(*rig_.frame, adapter);
        rig_.settle();
        return chosen;
    }
    void forgetWork() override {
        if (*expert)
            (*expert)->ExpertModified = false;
    }
    MainFrame& frame() override { return *rig_.frame; }
    SimulatedKit& kit() override { return rig_.kit; }
    ScriptedDialogs& dialogs() override { return rig_.dialogs; }
    void settle() override { rig_.settle(); }

protected:
    Rig rig_;
    std::vector<CatalogWindow> windows_;
};

// The objectNames of a catalog's list of buttons.
inline QStringList buttonNames(std::span<const char* const> buttons) {
    QStringList names;
    for (const char* button : buttons)
        names << QString::fromUtf8(button);
    return names;
}

// Kelmora's and Pardune's catalogs; the settings go to the test's own folder (isolateSettings).
std::unique_ptr<CatalogWindows> kelmoraCatalogWindows();
std::unique_ptr<CatalogWindows> parduneCatalogWindows();

inline const QStringList& catalogPrograms() {
    static const QStringList programs{QStringLiteral("Kelmora"), QStringLiteral("Pardune")};
    return programs;
}

inline std::unique_ptr<CatalogWindows> catalogWindows(const QString& program) {
    return program == QLatin1String("Kelmora") ? kelmoraCatalogWindows() : parduneCatalogWindows();
}

// One data row a window of both programs ("Kelmora/mnuPCA9554"): the columns program and index.
// With `keep`, only the entries it accepts. With `variants`, one row for each variant of each
// window ("Kelmora/mnuPCA9554 chip absent") and a column `column` of the variant's value.
template <class Variant = int>
void addCatalogRows(const std::function<bool(const CatalogWindow&)>& keep = {},
                    const char* column = nullptr,
                    const std::vector<std::pair<const char*, Variant>>& variants = {}) {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("index");
    if (column)
        QTest::addColumn<Variant>(column);
    for (const QString& program : catalogPrograms()) {
        const auto rig = catalogWindows(program);
        for (std::size_t i = 0; i < rig->windows().size(); ++i) {
            if (keep && !keep(rig->windows()[i]))
                continue;
            const QString name = program + '/' + rig->windows()[i].item;
            if (!column)
                QTest::newRow(qPrintable(name)) << program << int(i);
            for (const auto& [suffix, value] : variants)
                QTest::addRow("%s %s", qPrintable(name), suffix) << program << int(i) << value;
        }
    }
}

// The window of one entry, opened in a frame of its own, with the frames and boxes of its
// opening forgotten.
struct OpenedWindow {
    OpenedWindow(const QString& program, int index)
        : rig(catalogWindows(program)), entry(rig->windows().at(std::size_t(index))),
          index_(std::size_t(index)) {
        reopen();
    }
    ~OpenedWindow() { rig->forgetWork(); }
    OpenedWindow(const OpenedWindow&) = delete;
    OpenedWindow& operator=(const OpenedWindow&) = delete;

    // Opens the entry's window (again, after a button closed it).
    DeviceWindow* reopen() {
        window = rig->open(index_);
        rig->settle();
        forget();
        return window;
    }
    void giveWork() {
        if (window) {
            rig->giveWork(*window, index_);
            forget();
        }
    }
    void forget() {
        rig->kit().frameLog().clear();
        rig->dialogs().messages.clear();
    }
    std::vector<std::vector<std::uint8_t>> frames() { return rig->kit().frameLog().outFrames(); }
    QStringList boxes() { return rig->dialogs().texts(); }
    std::size_t index() const { return index_; }
    // "Kelmora/mnuPCA9554": the row's name.
    QByteArray name() const { return (entry.program + '/' + entry.item).toUtf8(); }

    std::unique_ptr<CatalogWindows> rig;
    CatalogWindow entry;
    QPointer<DeviceWindow> window;

private:
    std::size_t index_;
};

// The window of the current data row of addCatalogRows.
#define OPEN_CATALOG_ROW(open)                                                                     \
    QFETCH(QString, program);                                                                      \
    QFETCH(int, index);                                                                            \
    OpenedWindow open(program, index);                                                             \
    QVERIFY2(open.window, (open.name() + ": no window opened").constData())

// "frmPCA9698": the window's name, or its class when it has none.
inline QByteArray windowName(const QWidget* window) {
    return window->objectName().isEmpty() ? QByteArray(window->metaObject()->className())
                                          : window->objectName().toUtf8();
}

// "frmPCA9698/edtOutput0": where a failing control is.
inline QByteArray where(const QWidget* window, const QWidget* control) {
    return windowName(window) + '/' + control->objectName().toUtf8();
}

// A line edit of its own: not the edit of a spin box or a list.
inline bool plainEdit(const QLineEdit* edit) {
    const QWidget* parent = edit->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) &&
           !qobject_cast<const QComboBox*>(parent);
}

// The line edits of `window` the user can type into now.
inline QList<QLineEdit*> typableEdits(QWidget* window) {
    QList<QLineEdit*> edits;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && plainEdit(edit) &&
            edit->focusPolicy() != Qt::NoFocus && !edit->objectName().isEmpty())
            edits << edit;
    return edits;
}

// Once the window's events run, a send loop that runs in `window` is stopped as the user stops it:
// its button clicked again.
inline void stopSendLoopsSoon(QWidget& window) {
    QTimer::singleShot(0, &window, [&window] {
        for (SendLoop* loop : window.findChildren<SendLoop*>())
            if (auto* button = qobject_cast<QAbstractButton*>(loop->parent());
                button && loop->running() && button->text() == SendLoop::runningCaption())
                button->click(); // a click on its idle caption would start it anew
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
