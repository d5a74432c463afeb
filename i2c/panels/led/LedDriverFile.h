#pragma once
// The File menu of the LED driver windows, merged into the frame's menu bar: "Export Register
// Data" (the window's register export), "Close", "Close All", a separator and "Exit" (Ctrl+X);
// and the export as every such window runs it: the save dialog, then the window's register values
// (which may refuse, having shown why), then the file.

#include "panels/led/LedRegisterExport.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DeviceWindow;
class QMenu;

namespace kelmora {

// The window's register values in file order; nullopt when a control could not be read (the
// window has shown the conversion error).
using RegisterData = std::function<std::optional<std::vector<LedRegisterExport::Block>>()>;

// Adds the File menu to `window` (objectNames mnuFile, mnuExport, mnuClose, mnuCloseAll,
// mnuExit); "Export Register Data" runs `exportClick` (no such item without one).
QMenu* addLedFileMenu(DeviceWindow& window, std::function<void()> exportClick);

// The export: the save dialog (text files, default extension "txt", asks before overwriting);
// nothing happens when it is cancelled. Then the register values and the file with `title`; a
// failed write shows its message and leaves the file that was there. The status bar is not used.
void exportRegisterData(DeviceWindow& window, const QString& title, const RegisterData& data);

} // namespace kelmora
