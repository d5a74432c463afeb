// The PCAL expander windows beyond their catalog pictures: every page of the PCAL6524
// window after a Read All, and the PCAL9555A window's register help.

#include "tools/screenshot/Shots.h"

#include "launchers/Catalog.h"
#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9555a.h"
#include "panels/expanders/RegisterHelp.h"
#include "shell/Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTabWidget>

using namespace kelmora;

namespace {
// The entry's window opened on its adapter, maximised, pointed at its chip and read.
DeviceWindow* openRead(TfrmMain& frame, const char* item) {
    for (const catalog::Entry* entry : catalog::everyEntry()) {
        if (QByteArray(entry->item) != item)
            continue;
        catalog::chooseAdapter(frame, entry->chip.adapter);
        frame.findChild<QAction*>(QString::fromUtf8(entry->item))->trigger();
        QCoreApplication::processEvents();
        DeviceWindow* window = frame.activeDeviceWindow();
        if (!window)
            return nullptr;
        window->subWindow()->showMaximized();
        catalog::pointAt(*window, *entry);
        catalog::readChip(*window, *entry);
        return window;
    }
    return nullptr;
}
} // namespace

std::vector<Shot> pcalExpanderShots() {
    std::vector<Shot> list;
    for (int page = 1; page < 6; ++page)
        list.push_back(
            {QStringLiteral("pcal6524-page%1").arg(page + 1), [page](TfrmMain& f) -> QWidget* {
                 openRead(f, "mnuPCAL6524");
                 if (frmPCAL6524)
                     frmPCAL6524->pagRegisters->setCurrentIndex(page);
                 return nullptr;
             }});
    list.push_back({QStringLiteral("pcal9555a-help"), [](TfrmMain& f) -> QWidget* {
                        openRead(f, "mnuPCAL9555A");
                        // The dialog its drive-strength help button shows.
                        auto* dialog = new TdlgOutputRegisters(&f);
                        const int tag =
                            frmPCAL9555A->findChild<QAbstractButton*>(QStringLiteral("btnHelpReg8"))
                                ->property("Tag")
                                .toInt();
                        dialog->showTopic(Pcal9555a::helpTopics(), tag);
                        dialog->show();
                        return dialog;
                    }});
    return list;
}
