// pardune_screenshot OUTDIR: starts Pardune's frame window on the simulated adapter (the bench
// of ADAPTER_BENCH or the default bench) on the offscreen platform and saves its frame window,
// quick-start window, SPI configuration dialog, About box, power warning and, one per picture
// name of its catalog, its windows on their adapters (the SPI expert mode with a page of
// messages to its EEPROM after Send All, and its two editors) as PNG files into OUTDIR
// (pardune-*.png).

#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "shell/About.h"
#include "shell/Main.h"
#include "shell/SPI_Config.h"
#include "shell/Splash.h"
#include "shell/Warning.h"
#include "tools/LargeFlash.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"
#include "tools/SpiMemoryWindow.h"
#include "tools/Universal_III.h"
#include "tools/screenshot/ShotCommon.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace pardune;

namespace {
QWidget* openMenu(TfrmMain& frame, QMenu* menu) {
    const QRect place = frame.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(frame.menuBar()->mapToGlobal(place.bottomLeft()));
    return menu;
}

// The entry's window opened from its menu item on its adapter of the default bench, with its
// picture's buttons pressed.
QWidget* openEntry(TfrmMain& frame, const catalog::Entry& entry) {
    catalog::chooseAdapter(frame, entry.chip.adapter);
    frame.findChild<QAction*>(QString::fromLatin1(entry.item))->trigger();
    QCoreApplication::processEvents();
    QWidget* window = frame.activeDeviceWindow();
    if (window)
        for (const char* name : entry.read)
            if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name)))
                button->click();
    return window;
}

// The expert window with a page of messages to its 512-byte EEPROM, sent with Send All:
// status, write enable, a write of "Hello" with its write time, the status and a read back.
constexpr const char* expertPage = "SPI Data File 2\r\n"
                                   "0,05,FF,Comments: read the status register\r\n"
                                   ",\r\n"
                                   "0,06,Comments: write enable\r\n"
                                   ",\r\n"
                                   "5,02,00,48,65,6C,6C,6F,Comments: write Hello at 00\r\n"
                                   ",\r\n"
                                   "0,05,FF,Comments: status after the write\r\n"
                                   ",\r\n"
                                   "0,03,00,FF,FF,FF,FF,FF,Comments: read it back\r\n"
                                   ",\r\n"
                                   ",\r\n,\r\n,\r\n,\r\n"
                                   "Sequence:01,02,03,04,05\r\n";

TfrmMessage* expertWithPage(TfrmMain& frame, const catalog::Entry& entry) {
    openEntry(frame, entry);
    ScopedScriptedDialogs answers;
    return sendExpertPage(frmMessage.data(), expertPage, QStringLiteral("eeprom-demo.txt"),
                          answers);
}

struct ParduneShot {
    QString name;
    std::function<QWidget*(TfrmMain&)> open; // nullptr: the frame window
};

// One shot per picture name of the catalog (the expert window with its two editors).
std::vector<ParduneShot> catalogShots() {
    std::vector<ParduneShot> list;
    QStringList done;
    for (const catalog::Entry& first : catalog::entries()) {
        const QString name = QStringLiteral("pardune-") + QString::fromLatin1(first.picture.name);
        if (done.contains(name))
            continue;
        done << name;
        const catalog::Entry* entry = pictureSample(catalog::entries(), first.picture.name);
        if (std::strcmp(entry->windowClass, "TfrmMessage") != 0) {
            list.push_back({name, [entry](TfrmMain& f) { return openEntry(f, *entry); }});
            continue;
        }
        // The expert window and its two editors.
        addExpertShots(
            list, name, [entry](TfrmMain& f) { return expertWithPage(f, *entry); }, 5, frmEditor,
            frmSequenceEditor);
    }
    return list;
}
} // namespace

int main(int argc, char* argv[]) {
    if (!prepareShots(argc, argv))
        return 2;
    VirtualClock clock; // nothing waits on real time
    setProgramClock(&clock);

    QApplication application(argc, argv);
    // The user's settings stay untouched: the program starts as on a first start.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    prepareParduneApplication(application);
    const bool namesOnly = std::strcmp(argv[1], NamesOnly) == 0;
    const std::optional<QDir> folder =
        namesOnly ? std::optional<QDir>(QDir()) : shotFolder(argv[1]);
    if (!folder)
        return 1;
    const QDir& out = *folder;

    std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    TfrmMain* frame = createPardune(kit.get());
    installLaunchers(*frame);
    frame->resize(1024, 720);
    if (!startFrame(*frame, kit.get())) {
        delete frame;
        return 1;
    }

    std::vector<ParduneShot> shots = {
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
             AboutBox = new TAboutBox(f, aboutBoxSpec(), &f);
             AboutBox->FormShow();
             AboutBox->show();
             return AboutBox;
         }},
        {"pardune-warning",
         [](TfrmMain& f) -> QWidget* {
             dlgWarning = new TdlgWarning(f, warningSpec, &f);
             dlgWarning->show();
             return dlgWarning;
         }},
        {"pardune-eeprom-menu", [](TfrmMain& f) { return openMenu(f, f.PCA8581C); }},
    };
    for (ParduneShot& shot : catalogShots())
        shots.push_back(std::move(shot));
    if (namesOnly) {
        for (const ParduneShot& shot : shots)
            std::printf("%s.png\n", qPrintable(shot.name));
        delete frame;
        return 0;
    }
    int failures = 0;
    for (const ParduneShot& shot : shots) {
        QWidget* widget = shot.open(*frame);
        settle(kit.get());
        auto* menu = qobject_cast<QMenu*>(widget);
        // Menus are pictured alone, dialogs whole with their caption bar, and the program's
        // windows maximised in the frame window at its default size, as a user first sees them.
        auto* device = qobject_cast<DeviceWindow*>(widget);
        if (device && device->subWindow()) {
            device->subWindow()->showMaximized();
            settle(kit.get());
        }
        const QPixmap picture = menu     ? menu->grab()
                                : device ? withCaption(*frame)
                                         : withCaption(widget ? *widget : *frame);
        const QString path = out.filePath(shot.name + QStringLiteral(".png"));
        if (!saveShot(picture, path))
            ++failures;
        if (menu)
            menu->hide();
        else if (widget && widget->isWindow())
            delete widget;
        else if (auto* window = qobject_cast<DeviceWindow*>(widget))
            window->closeWindow();
        settle(kit.get());
    }
    delete frame;
    kit.reset();
    setProgramClock(nullptr);
    return failures == 0 ? 0 : 1;
}
