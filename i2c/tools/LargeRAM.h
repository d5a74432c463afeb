#pragma once
// TfrmLargeRAM: the memory editor for RAM and FRAM chips of 4 KB to 64 KB (two address bytes).

#include "tools/MemoryWindow.h"

#include <QPointer>

namespace kelmora {

class TfrmLargeRAM : public MemoryWindow {
    Q_OBJECT
public:
    explicit TfrmLargeRAM(MainFrame* frame) : MemoryWindow(frame, MemoryKind::LargeRAM) {}
};

// The window created last (null once it is gone).
extern QPointer<TfrmLargeRAM> frmLargeRAM;

} // namespace kelmora
