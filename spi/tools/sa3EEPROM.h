#pragma once
// Tfrm3saEEPROM: the memory window for SPI EEPROMs and flash memories of 128 KB to 1 MB (three
// address bytes).

#include "tools/SpiMemoryWindow.h"

#include <QPointer>

namespace pardune {

class Tfrm3saEEPROM : public SpiMemoryWindow {
    Q_OBJECT
public:
    explicit Tfrm3saEEPROM(MainFrame* frame) : SpiMemoryWindow(frame, SpiMemoryKind::ThreeByte) {}
};

// The window created last (null once it is gone).
extern QPointer<Tfrm3saEEPROM> frm3saEEPROM;

} // namespace pardune
