// screenshot OUTDIR: starts Kelmora's frame window on the simulated adapter (the bench of
// ADAPTER_BENCH or the default bench) on the offscreen platform and saves one PNG per shot of
// Shots.cpp into OUTDIR.

#include "shell/Main.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "tools/screenshot/Shots.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

using namespace kelmora;

namespace {
void settle(UsbKit* kit) {
    if (auto* simulated = dynamic_cast<SimulatedKit*>(kit))
        simulated->sync();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ADAPTER_BACKEND", "simulator");
    VirtualClock clock; // nothing waits on real time
    setProgramClock(&clock);

    QApplication application(argc, argv);
    prepareKelmoraApplication(application);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    std::unique_ptr<UsbKit> kit = kitFromEnvironment();
    auto* frame = new TfrmMain(kit.get());
    installLaunchers(*frame);
    frame->show();
    settle(kit.get());

    int failures = 0;
    for (const Shot& shot : shots()) {
        QWidget* widget = shot.open(*frame);
        settle(kit.get());
        QWidget* target = widget ? widget : frame;
        const QString path = out.filePath(shot.name + QStringLiteral(".png"));
        if (!target->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->hide();
        else if (widget && widget->isWindow())
            delete widget;
        frame->closeAllDeviceWindows();
        settle(kit.get());
    }
    delete frame;
    kit.reset();
    setProgramClock(nullptr);
    return failures == 0 ? 0 : 1;
}
