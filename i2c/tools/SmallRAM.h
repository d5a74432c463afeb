#pragma once
// TfrmSmallRAM: the memory editor for RAM and FRAM chips of 16 bytes to 2 KB (one address byte).

#include "tools/MemoryWindow.h"

#include <QPointer>

namespace kelmora {

class TfrmSmallRAM : public MemoryWindow {
    Q_OBJECT
public:
    explicit TfrmSmallRAM(MainFrame* frame) : MemoryWindow(frame, MemoryKind::SmallRAM) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmSmallRAM> frmSmallRAM;

} // namespace kelmora
