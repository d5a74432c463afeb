/*
 * Switches the active adapter by clicking its Options-menu item, which it finds by the caption the
 * menu uses.
 */
#include "ui/frame/AdapterChoice.h"

#include "ui/frame/MainFrame.h"

#include <QAction>
#include <QCoreApplication>

// Only the first four characters of the serial count: serial AB12CD is looked for as SN AB12.
bool chooseAdapterBySerial(MainFrame& frame, std::string_view serial) {
    const QString caption = QStringLiteral("SN ") +
                            QString::fromLatin1(serial.data(), qsizetype(serial.size())).left(4);
    for (QAction* item : frame.adapterItems())
        if (item->text() == caption) {
            // An item that is already checked is left alone, so the active adapter is not switched
            // again. processEvents then lets queued work from the switch run before the caller
            // goes on.
            if (!item->isChecked())
                item->trigger();
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

bool chooseBenchAdapter(MainFrame& frame, std::span<const CatalogBenchAdapter> adapters,
                        int adapter) {
    // A negative index, or one at or past the end of `adapters`, chooses nothing.
    if (adapter < 0 || adapter >= int(adapters.size()))
        return false;
    return chooseAdapterBySerial(frame, adapters[std::size_t(adapter)].serial);
}
