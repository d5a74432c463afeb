// Kelmora: the I2C program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "ui/frame/CommandLine.h"

#include <QApplication>

using namespace kelmora;

int main(int argc, char* argv[]) {
    // --help, --version, an unknown option and an argument end the program here, before the
    // window system is needed.
    processCommandLine(
        argc, argv,
        {QStringLiteral("Kelmora"), QStringLiteral(PROJECT_VERSION_STRING),
         QStringLiteral("Reads and writes the chips on an I2C bus through a USB host adapter.")});
    QApplication application(argc, argv);
    prepareKelmoraApplication(application);
    const std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    new TfrmMain(kit.get()); // deletes itself when closed
    installLaunchers(*frmMain);
    frmMain->show();
    const int result = application.exec();
    delete frmMain.data();
    return result;
}
