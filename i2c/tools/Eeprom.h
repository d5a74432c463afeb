#pragma once
// TfrmEEPROM: the memory editor for serial EEPROMs of 4 KB to 64 KB (two address bytes, and
// the 24LC515 option).

#include "tools/MemoryWindow.h"

#include <QPointer>

namespace kelmora {

class TfrmEEPROM : public MemoryWindow {
    Q_OBJECT
public:
    explicit TfrmEEPROM(MainFrame* frame) : MemoryWindow(frame, MemoryKind::LargeEE) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmEEPROM> frmEEPROM;

} // namespace kelmora
