#pragma once
// Kelmora's memory windows, expert window and user-definable device opened in a test's frame
// window the way their Device menu items open them: the catalog's launcher run on their entry.

#include "launchers/Catalog.h"
#include "tools/Longi2c.h"
#include "tools/MemoryWindow.h"
#include "tools/Universal_III.h"

#include <QtGlobal>

namespace kelmora {

inline DeviceWindow* launchItem(MainFrame& frame, const char* item) {
    const catalog::Entry* entry = catalog::findEntry(item);
    if (!entry)
        qFatal("no catalog entry %s", item);
    return catalog::launch(frame, *entry);
}

// One more memory window of `size` bytes, EEPROM or RAM / FRAM.
inline MemoryWindow* launchMemoryWindow(MainFrame& frame, int size, bool eeprom) {
    const catalog::Entry* entry = catalog::memoryEntry(size, eeprom);
    if (!entry)
        qFatal("no memory window of %d bytes", size);
    return qobject_cast<MemoryWindow*>(catalog::launch(frame, *entry));
}

// The expert window: a new one, or the open one brought to the front.
inline TfrmMessage* launchExpertMode(MainFrame& frame) {
    return qobject_cast<TfrmMessage*>(launchItem(frame, "mnuExpert"));
}

// The user-definable device window: a new one, or the open one brought to the front.
inline TfrmLongI2C* launchUserDefinableDevice(MainFrame& frame) {
    return qobject_cast<TfrmLongI2C*>(launchItem(frame, "UserDefinableDevice"));
}

} // namespace kelmora
