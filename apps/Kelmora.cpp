// Kelmora: the I2C program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"

#include <QApplication>

using namespace kelmora;

int main(int argc, char* argv[]) {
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
