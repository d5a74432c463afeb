#pragma once
// Small steps both frame windows and their dialogs take the same way.

#include "ui/frame/DialogSeam.h"

#include <QDialog>
#include <QPointer>

class QWidget;
class WebUpdate;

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
