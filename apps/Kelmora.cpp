// Kelmora: the I2C program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "ui/frame/CommandLine.h"

#include <QApplication>

using namespace kelmora;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // --help, --version and an unknown option end the program here, before any window exists.
    processCommandLine(
        application,
        {QStringLiteral("Kelmora"), QStringLiteral(PROJECT_VERSION_STRING),
         QStringLiteral("Reads and writes the chips on an I2C bus through a USB host adapter.")});
    prepareKelmoraApplication(application);
    const std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    new TfrmMain(kit.get()); // deletes itself when closed
    installLaunchers(*frmMain);
    frmMain->show();
    const int result = application.exec();
    delete frmMain.data();
    return result;
}
