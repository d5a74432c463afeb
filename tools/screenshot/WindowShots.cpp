// Pictures of the memory editors, the LED, sensor and clock windows after a read from their
// simulated chips.

#include "tools/screenshot/Shots.h"

#include "shell/Main.h"
#include "ui/frame/DeviceWindow.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace kelmora;

namespace {
// Triggers the menu item and takes the last of the frame's device windows as the one it just
// opened.
DeviceWindow* open(TfrmMain& frame, const char* item) {
    frame.findChild<QAction*>(QString::fromUtf8(item))->trigger();
    return frame.deviceWindows().last();
}

// With maximise false, the window keeps its own size inside the frame. The named read button is
// clicked only when the window has one; otherwise the window is returned as opened.
QWidget* openAndRead(TfrmMain& frame, const char* item, const char* button, bool maximise) {
    DeviceWindow* window = open(frame, item);
    if (maximise)
        window->subWindow()->showMaximized();
    if (auto* read = window->findChild<QPushButton*>(QString::fromUtf8(button)))
        read->click();
    return window;
}

// Each entry gives the menu item, the read button and whether to maximise. The lm75 and pcf8563
// windows are left at their own size, the others are maximised.
const ShotRegistration shots[] = {
    {QStringLiteral("eeprom-256"),
     [](TfrmMain& f) { return openAndRead(f, "mnu2K", "btnRead", true); }},
    {QStringLiteral("eeprom-64k"),
     [](TfrmMain& f) { return openAndRead(f, "mnu64Kx8", "btnRead", true); }},
    {QStringLiteral("pca9552"),
     [](TfrmMain& f) { return openAndRead(f, "mnuPCA9552", "btnReadAll", true); }},
    {QStringLiteral("lm75"),
     [](TfrmMain& f) { return openAndRead(f, "mnuLM75A", "btnReadAll", false); }},
    {QStringLiteral("pcf8563"),
     [](TfrmMain& f) { return openAndRead(f, "mnuPCF8563", "btnReadAll", false); }},
};
} // namespace
