#pragma once
// TfrmEEPROM: the memory window for serial SPI EEPROMs of 1 KB to 64 KB (two address bytes).

#include "tools/SpiMemoryWindow.h"

#include <QPointer>

namespace pardune {

class TfrmEEPROM : public SpiMemoryWindow {
    Q_OBJECT
public:
    explicit TfrmEEPROM(MainFrame* frame) : SpiMemoryWindow(frame, SpiMemoryKind::EEPROM) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmEEPROM> frmEEPROM;

} // namespace pardune
