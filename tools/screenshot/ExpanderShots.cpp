// Pictures of the I/O expander windows, each after a read from its simulated chip.

#include "tools/screenshot/Shots.h"

#include "shell/Main.h"
#include "ui/frame/DeviceWindow.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace kelmora;

namespace {
// Opens the window of menu item `item`, maximises it inside the frame and clicks each named button
// in list order. A button the window lacks is skipped without error, and an empty list only opens
// the window. Returns the device window, so the frame is pictured with it maximised.
QWidget* openAndPress(TfrmMain& frame, const char* item,
                      std::initializer_list<const char*> buttons) {
    frame.findChild<QAction*>(QString::fromUtf8(item))->trigger();
    // The window just opened is taken to be the last entry of the frame's device window list.
    DeviceWindow* window = frame.deviceWindows().last();
    window->subWindow()->showMaximized();
    for (const char* name : buttons)
        if (auto* button = window->findChild<QPushButton*>(QString::fromUtf8(name)))
            button->click();
    return window;
}

const ShotRegistration shots[] = {
    {QStringLiteral("pca9536"),
     [](TfrmMain& f) { return openAndPress(f, "mnuPCA9536", {"btnReadAll"}); }},
    {QStringLiteral("pca9554"),
     [](TfrmMain& f) { return openAndPress(f, "mnuPCA9554A", {"btnReadAll"}); }},
    {QStringLiteral("pca9556"),
     [](TfrmMain& f) { return openAndPress(f, "mnuPCA9557", {"btnReadAll"}); }},
    {QStringLiteral("pca9555"),
     [](TfrmMain& f) { return openAndPress(f, "mnuPCA9555", {"btnReadAll"}); }},
    {QStringLiteral("pca9670"),
     [](TfrmMain& f) {
         // Two buttons, clicked in order: the port read first, then the device ID read, so the
         // picture shows both results.
         return openAndPress(f, "mnuPCA9674A", {"btnRead", "btnReadDeviceID"});
     }},
    {QStringLiteral("pcf8574"), [](TfrmMain& f) { return openAndPress(f, "mnuPCF8574", {}); }},
    {QStringLiteral("pca9671"),
     [](TfrmMain& f) {
         return openAndPress(f, "mnuPCA9671", {"btnReadPorts", "btnReadDeviceID"});
     }},
};
} // namespace
