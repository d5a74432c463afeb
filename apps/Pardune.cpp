// Pardune: the SPI program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "ui/frame/CommandLine.h"

#include <QApplication>

using namespace pardune;

int main(int argc, char* argv[]) {
    // --help, --version, an unknown option and an argument end the program here, before the
    // window system is needed.
    processCommandLine(
        argc, argv,
        {QStringLiteral("Pardune"), QStringLiteral(PROJECT_VERSION_STRING),
         QStringLiteral("Reads and writes SPI memories through a USB host adapter.")});
    QApplication application(argc, argv);
    prepareParduneApplication(application);
    const std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    createPardune(kit.get());
    installLaunchers(*frmMain);
    frmMain->show();
    const int result = application.exec();
    delete frmMain.data();
    return result;
}
