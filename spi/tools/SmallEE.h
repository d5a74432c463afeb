#pragma once
// TfrmSmallEE: the memory window for serial SPI EEPROMs of 16 to 512 bytes (one address byte).

#include "tools/SpiMemoryWindow.h"

#include <QPointer>

namespace pardune {

class TfrmSmallEE : public SpiMemoryWindow {
    Q_OBJECT
public:
    explicit TfrmSmallEE(MainFrame* frame) : SpiMemoryWindow(frame, SpiMemoryKind::SmallEE) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmSmallEE> frmSmallEE;

} // namespace pardune
