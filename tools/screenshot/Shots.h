#pragma once
// The pictures `screenshot` takes. Each shot opens something on the running frame window (1024 x
// 720, the frame's default size) and returns the widget to save: nullptr saves the whole frame
// with the device window maximised in it, a dialog is saved alone; both get the window's caption
// bar drawn above them. After each shot the device windows are closed again and the dialogs the
// shot opened are deleted.
//
// The device windows' pictures come from the chip catalogs (one per picture name of the
// catalogs, CatalogShots.cpp); the frame, its menus and dialogs and the tools' own dialogs are
// the table of Shots.cpp.

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class ScriptedDialogs;
namespace kelmora {
class TfrmMain;
}
using kelmora::TfrmMain;

struct Shot {
    QString name; // the PNG file is kelmora-<name>.png
    std::function<QWidget*(TfrmMain&)> open;
};

// Every shot, in the order they are taken.
std::vector<Shot> shots();
// One shot per picture name of the catalogs, in catalog order.
std::vector<Shot> catalogShots();
// The pages and dialogs of the PCAL expander windows.
std::vector<Shot> pcalExpanderShots();
// The names of the pictures the catalogs ask for.
QStringList catalogPictures();

// The dialog seam of the whole run: nothing blocks on a modal question; a shot queues the files
// its open dialogs choose, and the questions asked are reported after each shot.
ScriptedDialogs& scriptedAnswers();
