// pardune_screenshot OUTDIR: starts Pardune's frame window on the simulated adapter (the bench
// of ADAPTER_BENCH or the default bench) on the offscreen platform and saves its frame window,
// quick-start window, SPI configuration dialog, About box, power warning and the SPI expert mode
// (a page of messages to the EEPROM in socket 0 after Send All, and its two editors) as PNG files
// into OUTDIR (pardune-*.png).

#include "emulator/BenchFile.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "launchers/MemoryLaunchers.h"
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

#include <QApplication>
#include <QDir>
#include <QFile>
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

// A memory window of the "EEPROM / Flash" launcher `name`.
QWidget* launch(TfrmMain& frame, const char* name) {
    for (const SpiMemoryLauncher& row : spiMemoryLaunchers())
        if (std::strcmp(row.name, name) == 0)
            return launchSpiMemoryWindow(frame, row);
    return nullptr;
}

// Wires socket `index` of every simulated adapter to the chip select, so that a window reads a
// memory of its own address width.
void selectSocket(UsbKit* kit, std::size_t index) {
    if (auto* simulated = dynamic_cast<SimulatedKit*>(kit))
        for (int id = 0; id < simulated->adapterCount(); ++id)
            simulated->adapter(id).firmware().spi().selectSocket(index);
}

// A grid window after Read All of the chip in the bench's socket.
QWidget* readWindow(TfrmMain& frame, const char* name) {
    auto* window = qobject_cast<SpiMemoryWindow*>(launch(frame, name));
    window->btnReadClick();
    return window;
}

// The expert window with a page of messages to the 25LC040A in socket 0, sent with Send All:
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

TfrmMessage* expertWithPage(TfrmMain& frame) {
    frame.mnuExpert->trigger();
    if (!frmMessage)
        return nullptr;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("eeprom-demo.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(expertPage) < 0)
        return frmMessage;
    file.close();
    ScopedScriptedDialogs answers;
    answers.files.push_back({path});
    frmMessage->mnuOpenClick();
    frmMessage->btnSendAll->click();
    frmMessage->ExpertModified = false;
    return frmMessage;
}

struct ParduneShot {
    const char* name;
    std::function<QWidget*(TfrmMain&)> open; // nullptr: the frame window
};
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

    std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultSpiBenchText());
    TfrmMain* frame = createPardune(kit.get());
    installLaunchers(*frame);
    frame->resize(1024, 720);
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
        {"pardune-expert",
         [](TfrmMain& f) -> QWidget* {
             expertWithPage(f);
             return nullptr;
         }},
        {"pardune-expert-editor",
         [](TfrmMain& f) -> QWidget* {
             TfrmMessage* expert = expertWithPage(f);
             expert->setCurrentRow(5);
             expert->grdDataDblClick();
             expert->ExpertModified = false;
             return frmEditor;
         }},
        {"pardune-expert-sequence",
         [](TfrmMain& f) -> QWidget* {
             TfrmMessage* expert = expertWithPage(f);
             expert->edtSequenceDblClick();
             return frmSequenceEditor;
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
        {"pardune-eeprom-menu", [](TfrmMain& f) { return openMenu(f, f.PCA8581C); }},
        {"pardune-memory-512", [](TfrmMain& f) { return readWindow(f, "mnu4K"); }},
        {"pardune-memory-64k",
         [&kit](TfrmMain& f) {
             // The 25LC640 of the default bench: two address bytes, as the window sends.
             selectSocket(kit.get(), 1);
             QWidget* window = readWindow(f, "mnu64Kx8");
             selectSocket(kit.get(), 0);
             return window;
         }},
        {"pardune-memory-1m", [](TfrmMain& f) { return launch(f, "mnu1M"); }},
        {"pardune-flash",
         [](TfrmMain& f) -> QWidget* {
             auto* flash = qobject_cast<TfrmLargeFlash*>(launch(f, "mnu2M"));
             // The erase, then the status register while it runs.
             flash->instructions->btnWriteBEClick();
             flash->instructions->btnReadRDSRClick();
             return flash;
         }},
    };
    if (namesOnly) {
        for (const ParduneShot& shot : shots)
            std::printf("%s.png\n", shot.name);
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
        const QString path = out.filePath(QLatin1String(shot.name) + QStringLiteral(".png"));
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
