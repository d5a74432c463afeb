#include "ui/frame/AdapterChoice.h"

#include "ui/frame/MainFrame.h"

#include <QAction>
#include <QCoreApplication>

bool chooseAdapterBySerial(MainFrame& frame, std::string_view serial) {
    const QString caption = QStringLiteral("SN ") +
                            QString::fromLatin1(serial.data(), qsizetype(serial.size())).left(4);
    for (QAction* item : frame.adapterItems())
        if (item->text() == caption) {
            if (!item->isChecked())
                item->trigger();
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}
