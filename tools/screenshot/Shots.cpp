#include "tools/screenshot/Shots.h"

#include "shell/About.h"
#include "shell/Bitrate.h"
#include "shell/Main.h"
#include "shell/Warning.h"
#include "ui/frame/SupplyItems.h"

#include <QMenu>
#include <QMenuBar>

using namespace kelmora;

namespace {
// A menu opened below its place in the menu bar.
QWidget* openMenu(TfrmMain& frame, QMenu* menu) {
    const QRect place = frame.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(frame.menuBar()->mapToGlobal(place.bottomLeft()));
    return menu;
}
} // namespace

std::vector<Shot>& shots() {
    static std::vector<Shot> table{
        {QStringLiteral("frame"), [](TfrmMain&) -> QWidget* { return nullptr; }},
        {QStringLiteral("options-menu"),
         [](TfrmMain& f) -> QWidget* { return openMenu(f, f.mnuOptions); }},
        {QStringLiteral("device-menu"),
         [](TfrmMain& f) -> QWidget* { return openMenu(f, f.Device); }},
        {QStringLiteral("help-menu"), [](TfrmMain& f) -> QWidget* { return openMenu(f, f.Help1); }},
        {QStringLiteral("bitrate"),
         [](TfrmMain& f) -> QWidget* {
             f.BitRateClick();
             return frmBitrate;
         }},
        {QStringLiteral("about"),
         [](TfrmMain& f) -> QWidget* {
             AboutBox = new TAboutBox(f, &f);
             AboutBox->FormShow();
             AboutBox->show();
             return AboutBox;
         }},
        {QStringLiteral("warning"),
         [](TfrmMain& f) -> QWidget* {
             dlgWarning = new TdlgWarning(f, &f);
             dlgWarning->show();
             return dlgWarning;
         }},
    };
    return table;
}
