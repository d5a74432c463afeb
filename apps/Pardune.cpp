// Pardune: the SPI program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "ui/frame/CommandLine.h"

#include <QApplication>

using namespace pardune;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // --help, --version and an unknown option end the program here, before any window exists.
    processCommandLine(
        application, {QStringLiteral("Pardune"), QStringLiteral(PROJECT_VERSION_STRING),
                      QStringLiteral("Reads and writes SPI memories through a USB host adapter.")});
    prepareParduneApplication(application);
    const std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    createPardune(kit.get());
    installLaunchers(*frmMain);
    frmMain->show();
    const int result = application.exec();
    delete frmMain.data();
    return result;
}
