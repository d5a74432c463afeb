#pragma once
// Small steps both frame windows and their dialogs take the same way.

#include "ui/frame/DialogSeam.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class WebUpdate;

// A menu item named `name` (its objectName), enabled or not; a top-level menu named `name`.
QAction* namedItem(QMenu* menu, const char* name, const QString& caption, bool enabled = true);
QMenu* namedMenu(QWidget* parent, const char* name, const QString& caption);

// A status panel's text in `colour` ("clRed", "clGreen", ...).
QString panelText(const char* colour, const QString& text);

// Moves `window` to the middle of the screen it is on.
void centreOnScreen(QWidget* window);

// Runs `dialog` modally through the dialog seam with `holder` naming it meanwhile, then deletes
// it (the holder empties itself). Returns QDialog::Accepted or Rejected.
template <class Dialog> int execAndRelease(QPointer<Dialog>& holder, Dialog* dialog) {
    holder = dialog;
    const int result = dialogs().exec(dialog);
    delete holder.data();
    return result;
}

// The update item: the program's folder becomes the current directory, then the update runs.
void runWebUpdate(WebUpdate& update, QWidget* parent);

// The program's power warning, asked before a supply goes on: true when the user agreed.
template <class Warning, class Frame, class Settings>
bool confirmPowerWith(QPointer<Warning>& holder, Frame& frame, const Settings& settings) {
    return execAndRelease(holder, new Warning(frame, settings, &frame)) == QDialog::Accepted;
}

// The program's About box, shown modally until closed.
template <class Box, class Frame, class Settings>
void showAboutBox(QPointer<Box>& holder, Frame& frame, const Settings& settings) {
    auto* box = new Box(frame, settings, &frame);
    box->FormShow();
    execAndRelease(holder, box);
}
