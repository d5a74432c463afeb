/*
 * Builds the File menu of the LED driver windows and runs their register export. Each menu
 * action's lambda captures the window by reference, and the menu is created with the window as its
 * parent. "Close All" and "Exit" reach the frame only when the window has one. The export runs in
 * a fixed order: the save dialog, then the data callback, then the write. Values are therefore
 * gathered only after a file has been chosen, and a refused read leaves no file behind.
 */
#include "panels/led/LedDriverFile.h"

#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace kelmora {

QMenu* addLedFileMenu(DeviceWindow& window, std::function<void()> exportClick) {
    auto* menu = new QMenu(QStringLiteral("&File"), &window);
    menu->setObjectName(QStringLiteral("mnuFile"));
    // Each action is connected with the menu as its context, and the click handler is moved into
    // the connection's lambda.
    auto item = [menu](const char* name, const char* caption, std::function<void()> click) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, menu,
                         [click = std::move(click)] { click(); });
        return action;
    };
    // An empty `exportClick` leaves out the export item, so the menu starts with "Close".
    if (exportClick)
        item("mnuExport", "Export Register Data", std::move(exportClick));
    item("mnuClose", "Close", [&window] { window.closeWindow(); });
    item("mnuCloseAll", "Close All", [&window] {
        if (window.frame())
            window.frame()->fileCloseAll();
    });
    menu->addSeparator();
    item("mnuExit", "Exit", [&window] {
        if (window.frame())
            window.frame()->fileExit();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    window.addMergedMenu(0, menu);
    return menu;
}

void exportRegisterData(DeviceWindow& window, const QString& title, const RegisterData& data) {
    FileDialogSpec savDialog;
    savDialog.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    savDialog.defaultExt = QStringLiteral("txt");
    savDialog.overwritePrompt = true;
    const FileDialogResult file = dialogs().saveFile(&window, savDialog);
    if (!file.accepted())
        return;
    const auto blocks = data();
    // A nullopt means the window has already shown the conversion error, so nothing more is
    // reported here.
    if (!blocks)
        return;
    const SafeFile::Outcome saved = LedRegisterExport::save(file.fileName, title, *blocks);
    // The outcome's message names the file and the reason. It is shown as an error dialog over the
    // window.
    if (!saved.ok)
        dialogs().error(&window, saved.message);
}

} // namespace kelmora
