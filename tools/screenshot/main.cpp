// screenshot --names: the names of the pictures it takes, one a line.
// screenshot OUTDIR: starts Kelmora's frame window (1024 x 720) on the simulated adapters (the
// bench of ADAPTER_BENCH or Kelmora's default bench) on the offscreen platform and saves one PNG
// per shot of shots() into OUTDIR, named kelmora-<shot>.png.

#include "shell/Main.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "tools/screenshot/ShotCommon.h"
#include "tools/screenshot/Shots.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace kelmora;

int main(int argc, char* argv[]) {
    if (!prepareShots(argc, argv))
        return 2;
    if (std::strcmp(argv[1], NamesOnly) == 0) {
        for (const Shot& shot : shots())
            std::printf("kelmora-%s.png\n", qPrintable(shot.name));
        return 0;
    }
    VirtualClock clock; // nothing waits on real time
    setProgramClock(&clock);

    QApplication application(argc, argv);
    prepareKelmoraApplication(application);
    const std::optional<QDir> folder = shotFolder(argv[1]);
    if (!folder)
        return 1;
    const QDir& out = *folder;

    setDialogSeam(&scriptedAnswers());
    std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    auto* frame = new TfrmMain(kit.get());
    installLaunchers(*frame);
    frame->resize(1024, 720);
    if (!startFrame(*frame, kit.get())) {
        delete frame;
        return 1;
    }

    int failures = 0;
    for (const Shot& shot : shots()) {
        QWidget* widget = shot.open(*frame);
        settle(kit.get());
        auto* menu = qobject_cast<QMenu*>(widget);
        DeviceWindow* active = frame->activeDeviceWindow();
        const QString child =
            !widget && active && active->subWindow() && active->subWindow()->isMaximized()
                ? active->windowTitle()
                : QString();
        const QPixmap picture =
            menu ? menu->grab() : withCaption(widget ? *widget->window() : *frame, child);
        const QString path = out.filePath(QStringLiteral("kelmora-%1.png").arg(shot.name));
        if (!saveShot(picture, path))
            ++failures;
        if (menu)
            menu->hide();
        else if (widget && widget->isWindow())
            delete widget;
        frame->closeAllDeviceWindows();
        settle(kit.get());
        for (const QString& question : scriptedAnswers().texts())
            std::fprintf(stderr, "%s asked: %s\n", qPrintable(shot.name), qPrintable(question));
        scriptedAnswers().messages.clear();
    }
    // Every window of the catalogs has its picture.
    for (const QString& name : catalogPictures())
        if (!out.exists(QStringLiteral("kelmora-%1.png").arg(name))) {
            std::fprintf(stderr, "no picture of %s\n", qPrintable(name));
            ++failures;
        }
    delete frame;
    kit.reset();
    setProgramClock(nullptr);
    setDialogSeam(nullptr);
    return failures == 0 ? 0 : 1;
}
