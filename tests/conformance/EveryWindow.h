#pragma once
// Every window of both programs, opened as a user opens it: Kelmora's from its chip catalogs (the
// entry's adapter chosen in the Options menu, the window pointed at the entry's chip), Pardune's
// from its Device menu's launchers, each on its program's default bench. The conformance suites
// run one data row a window, each in a fresh frame window.
//
// The two programs' headers share their paths ("shell/Main.h"), so each suite is built twice from
// one source: with CONFORMANCE_PARDUNE for Pardune's windows, without it for Kelmora's.

#include "emulator/BenchFile.h"
#include "launchers/Launchers.h"
#include "ui/frame/DeviceWindow.h"
#ifdef CONFORMANCE_PARDUNE
#include "spi/shell/ParduneBench.h"
#else
#include "launchers/Catalog.h"
#include "support/LauncherRig.h"
#endif

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace conformance {

using Bytes = std::vector<std::uint8_t>;

#ifdef CONFORMANCE_PARDUNE
// Pardune's frame window on its default bench with its launchers installed.
struct ParduneRig : pardune::ParduneBench {
    ParduneRig() {
        QSettings(pardune::TfrmMain::Organisation, pardune::TfrmMain::Application)
            .setValue("ShowSplash", false);
        std::string error;
        const auto bench = parseBench(pardune::defaultBenchText(), error);
        if (!bench || !applyBench(*bench, kit, error))
            qFatal("bench: %s", error.c_str());
        start();
        frame->resize(1200, 800);
        pardune::installLaunchers(*frame);
    }
    ~ParduneRig() {
        frame->closeAllDeviceWindows();
        flushDeletes();
    }
    // The Device menu's items that open a window.
    QList<QAction*> items() const {
        QList<QAction*> found;
        for (QAction* action : frame->PCA8581C->actions())
            if (!action->isSeparator())
                found << action;
        found << frame->mnuExpert;
        return found;
    }
};

using Rig = ParduneRig;

// One row a window: the Device menu's items, by objectName.
inline void addWindowRows() {
    QTest::addColumn<QByteArray>("item");
    ParduneRig rig;
    for (QAction* item : rig.items())
        QTest::newRow(item->objectName().toUtf8().constData()) << item->objectName().toUtf8();
}

inline DeviceWindow* openWindow(Rig& rig, const QByteArray& item) {
    for (QAction* action : rig.items())
        if (action->objectName().toUtf8() == item)
            action->trigger();
    rig.settle();
    return rig.frame->activeDeviceWindow();
}
#else
using Rig = kelmora::LauncherRig;

// One row a window: the catalogs' entries, by menu item.
inline void addWindowRows() {
    QTest::addColumn<QByteArray>("item");
    for (const kelmora::catalog::Entry* entry : kelmora::catalog::everyEntry())
        QTest::newRow(entry->item) << QByteArray(entry->item);
}

inline DeviceWindow* openWindow(Rig& rig, const QByteArray& item) {
    for (const kelmora::catalog::Entry* entry : kelmora::catalog::everyEntry())
        if (item == entry->item) {
            kelmora::catalog::chooseAdapter(*rig.frame, entry->chip.adapter);
            rig.trigger(entry->item);
            DeviceWindow* window = rig.frame->activeDeviceWindow();
            if (window)
                kelmora::catalog::pointAt(*window, *entry);
            rig.settle();
            return window;
        }
    qFatal("no entry %s", item.constData());
}
#endif

// The window of the current row, opened in a frame of its own, with the frames and boxes of its
// opening forgotten.
struct OpenWindow {
    explicit OpenWindow(const QByteArray& item) : window(openWindow(rig, item)) {
        rig.settle();
        forget();
    }
    void forget() {
        rig.kit.frameLog().clear();
        rig.dialogs.messages.clear();
    }
    std::vector<Bytes> frames() { return rig.kit.frameLog().outFrames(); }
    QStringList boxes() const { return rig.dialogs.texts(); }

    Rig rig;
    DeviceWindow* window = nullptr;
};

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

} // namespace conformance
