// Pardune: the SPI program.

#include "emulator/KitFromEnvironment.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"

#include <QApplication>

using namespace pardune;

int main(int argc, char* argv[]) {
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
