// pardune_screenshot OUTDIR: starts Pardune's frame window on the simulated adapter (the bench
// of ADAPTER_BENCH or the default bench) on the offscreen platform and saves its frame window,
// quick-start window, SPI configuration dialog, About box and power warning as PNG files into
// OUTDIR (pardune-*.png).

#include "emulator/BenchFile.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "shell/About.h"
#include "shell/Main.h"
#include "shell/SPI_Config.h"
#include "shell/Splash.h"
#include "shell/Warning.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace pardune;

namespace {
void settle(UsbKit* kit) {
    if (auto* simulated = dynamic_cast<SimulatedKit*>(kit))
        simulated->sync();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget* openMenu(TfrmMain& frame, QMenu* menu) {
    const QRect place = frame.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(frame.menuBar()->mapToGlobal(place.bottomLeft()));
    return menu;
}

struct ParduneShot {
    const char* name;
    std::function<QWidget*(TfrmMain&)> open; // nullptr: the frame window
};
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
    // The user's settings stay untouched: the program starts as on a first start.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    prepareParduneApplication(application);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultSpiBenchText());
    TfrmMain* frame = createPardune(kit.get());
    frame->show();
    settle(kit.get());

    const ParduneShot shots[] = {
        {"pardune-quick-start", [](TfrmMain&) -> QWidget* { return nullptr; }},
        {"pardune-frame",
         [](TfrmMain&) -> QWidget* {
             if (frmSplash)
                 frmSplash->subWindow()->close();
             return nullptr;
         }},
        {"pardune-options-menu", [](TfrmMain& f) { return openMenu(f, f.mnuOptions); }},
        {"pardune-config",
         [](TfrmMain& f) -> QWidget* {
             f.ConfigClick();
             return frmConfig;
         }},
        {"pardune-about",
         [](TfrmMain& f) -> QWidget* {
             AboutBox = new TAboutBox(f, &f);
             AboutBox->FormShow();
             AboutBox->show();
             return AboutBox;
         }},
        {"pardune-warning",
         [](TfrmMain& f) -> QWidget* {
             dlgWarning = new TdlgWarning(f, &f);
             dlgWarning->show();
             return dlgWarning;
         }},
    };
    int failures = 0;
    for (const ParduneShot& shot : shots) {
        QWidget* widget = shot.open(*frame);
        settle(kit.get());
        QWidget* target = widget ? widget : frame;
        const QString path = out.filePath(QLatin1String(shot.name) + QStringLiteral(".png"));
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
        settle(kit.get());
    }
    delete frame;
    kit.reset();
    setProgramClock(nullptr);
    return failures == 0 ? 0 : 1;
}
