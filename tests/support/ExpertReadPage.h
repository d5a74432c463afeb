#pragma once
// Kelmora's expert mode given work: a data file of one message that reads the chip at the 8-bit
// write address `address`, opened through the window's Open command (the file dialog answered
// through the dialog seam).

#include "tools/Universal_III.h"
#include "ui/frame/DialogSeam.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace kelmora {

inline void openExpertReadPage(ScriptedDialogs& dialogs, QTemporaryDir& folder,
                               std::uint8_t address) {
    const QString path = folder.filePath(QStringLiteral("read.txt"));
    QFile page(path);
    if (!page.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QString read = QString::number(address | 1, 16).toUpper();
    page.write(
        QStringLiteral("Expert Mode Data File\r\n%1,Read,Yes,0,FF,FF\r\n").arg(read).toLatin1());
    page.close();
    dialogs.files.push_back({path});
    frmMessage->mnuOpenClick();
}

} // namespace kelmora
