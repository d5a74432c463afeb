#pragma once
// TfrmSmallEE: the memory editor for serial EEPROMs of 16 bytes to 2 KB (one address byte).

#include "tools/MemoryWindow.h"

#include <QPointer>

namespace kelmora {

class TfrmSmallEE : public MemoryWindow {
    Q_OBJECT
public:
    explicit TfrmSmallEE(MainFrame* frame) : MemoryWindow(frame, MemoryKind::SmallEE) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmSmallEE> frmSmallEE;

} // namespace kelmora
