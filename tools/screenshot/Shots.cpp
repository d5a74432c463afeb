/*
 * Builds the ordered list of every shot. It starts with a fixed table: the bare frame, three
 * menus, the bitrate, about and warning dialogs, the Go To Byte dialog and the PCT2075 polling
 * window. The catalog shots and then the PCAL expander shots are appended to it. Each open
 * function acts on the running frame and returns the widget to picture, or nullptr for the frame
 * itself. The helpers find their chip through the catalogs, so the window opens on that chip's
 * adapter before it is read. The dialog answers for the whole run live in one static object.
 */
#include "tools/screenshot/Shots.h"

#include "launchers/Catalog.h"
#include "panels/sensors/PCT2075.h"
#include "shell/About.h"
#include "shell/Bitrate.h"
#include "shell/Main.h"
#include "shell/Warning.h"
#include "tools/MemoryWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/memory/GotoByte.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "ui/blocks/CyclicRead.h"

using namespace kelmora;

namespace {
// A menu opened below its place in the menu bar.
QWidget* openMenu(TfrmMain& frame, QMenu* menu) {
    // The menu title's rectangle in the menu bar, mapped to screen coordinates, places the popup
    // just below it, where a click on the title would open it.
    const QRect place = frame.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(frame.menuBar()->mapToGlobal(place.bottomLeft()));
    return menu;
}

// "Go To Byte ..." of the first large memory window of the catalogs.
QWidget* goToDialog(TfrmMain& frame) {
    // Only the first TfrmEEPROM entry of the memory catalog is used; the return inside the loop
    // ends the search whether or not a MemoryWindow became active.
    for (const catalog::Entry& entry : catalog::memoryCatalog()) {
        if (QByteArray(entry.windowClass) != "TfrmEEPROM")
            continue;
        catalog::chooseAdapter(frame, entry.chip.adapter);
        frame.findChild<QAction*>(QString::fromUtf8(entry.item))->trigger();
        QCoreApplication::processEvents();
        if (auto* window = qobject_cast<MemoryWindow*>(frame.activeDeviceWindow()))
            window->mnuGotoClick();
        // The dialog is reached through the program's frmGoTo pointer, not through a return value
        // of mnuGotoClick.
        return frmGoTo;
    }
    return nullptr;
}
// The PCT2075 window while it polls its sensor: Read All, then "Poll" and a few reads. The
// picture keeps the polling look; the poll itself ends before the window is closed.
QWidget* pct2075Polling(TfrmMain& frame) {
    // In every case nullptr is returned, so the whole frame is pictured with the PCT2075 window in
    // it rather than the window alone.
    for (const catalog::Entry& entry : catalog::sensorCatalog()) {
        if (QByteArray(entry.windowClass) != "TfrmPCT2075")
            continue;
        catalog::chooseAdapter(frame, entry.chip.adapter);
        frame.findChild<QAction*>(QString::fromUtf8(entry.item))->trigger();
        QCoreApplication::processEvents();
        if (!frmPCT2075)
            return nullptr;
        catalog::pointAt(*frmPCT2075, entry);
        catalog::readChip(*frmPCT2075, entry);
        frmPCT2075->findChild<QPushButton*>(QStringLiteral("btnPoll"))->click();
        // The ticks are called directly, so five poll reads happen at once without waiting on the
        // poll timer.
        for (int i = 0; i < 5; ++i)
            frmPCT2075->poll()->tick();
        frmPCT2075->poll()->stop();
        frmPCT2075->Polling = false;
    }
    return nullptr;
}
} // namespace

ScriptedDialogs& scriptedAnswers() {
    // A function-local static, built on first use, so every shot and the dialog seam share one set
    // of queued files and asked questions.
    static ScriptedDialogs answers;
    return answers;
}

std::vector<Shot> shots() {
    // Entries run in table order, which is also the order the pictures are taken and their names
    // printed.
    std::vector<Shot> table{
        {QStringLiteral("frame"), [](TfrmMain&) -> QWidget* { return nullptr; }},
        {QStringLiteral("options-menu"),
         [](TfrmMain& f) -> QWidget* { return openMenu(f, f.mnuOptions); }},
        {QStringLiteral("device-menu"),
         [](TfrmMain& f) -> QWidget* { return openMenu(f, f.Device); }},
        {QStringLiteral("help-menu"), [](TfrmMain& f) -> QWidget* { return openMenu(f, f.Help1); }},
        {QStringLiteral("bitrate"),
         [](TfrmMain& f) -> QWidget* {
             f.BitRateClick();
             return frmBitrate;
         }},
        {QStringLiteral("about"),
         [](TfrmMain& f) -> QWidget* {
             AboutBox = new TAboutBox(f, aboutBoxSpec(), &f);
             AboutBox->FormShow();
             AboutBox->show();
             return AboutBox;
         }},
        {QStringLiteral("warning"),
         [](TfrmMain& f) -> QWidget* {
             dlgWarning = new TdlgWarning(f, warningSpec, &f);
             dlgWarning->show();
             return dlgWarning;
         }},
        {QStringLiteral("goto"), goToDialog},
        {QStringLiteral("pct2075-polling"), pct2075Polling},
    };
    // Catalog shots come after the fixed table and PCAL expander shots last; each is moved out of
    // its temporary vector.
    for (Shot& shot : catalogShots())
        table.push_back(std::move(shot));
    for (Shot& shot : pcalExpanderShots())
        table.push_back(std::move(shot));
    return table;
}
