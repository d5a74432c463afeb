#pragma once
// The pictures `screenshot` takes. Each shot opens something on the running frame window and
// returns the widget to save (nullptr saves the frame window). After each shot the device
// windows are closed again and the dialogs the shot opened are deleted.
//
// Adding a window is one line in the table of Shots.cpp:
//   {"pca9555", [](TfrmMain& f) -> QWidget* { f.mnu16bitIOExpanders->actions()[0]->trigger();
//                                              return nullptr; }},
// (or, from a file of its own in this folder, a `static ShotRegistration` with the same two
// arguments).

#include <QString>

#include <functional>
#include <vector>

class QWidget;
namespace kelmora {
class TfrmMain;
}
using kelmora::TfrmMain;

struct Shot {
    QString name; // the PNG file is <name>.png
    std::function<QWidget*(TfrmMain&)> open;
};

std::vector<Shot>& shots();

struct ShotRegistration {
    ShotRegistration(QString name, std::function<QWidget*(TfrmMain&)> open) {
        shots().push_back({std::move(name), std::move(open)});
    }
};
