#pragma once
// The four I2C memory editors (serial EEPROM and RAM/FRAM, small and large) as rows of the
// shared memory window view: TfrmSmallEE, TfrmSmallRAM, TfrmEEPROM and TfrmLargeRAM are thin
// classes over MemoryWindow, which adds the File menu's close items and reaches the chips as
// I2cMemory devices (one address byte and block select up to 2 KB, two address bytes and the
// 24LC515 split from 4 KB).

#include "ui/memory/MemoryWindowView.h"

#include <cstdint>

namespace kelmora {

enum class MemoryKind : std::uint8_t { SmallEE, SmallRAM, LargeEE, LargeRAM };

// What tells the four windows apart: the view's options row.
struct MemoryWindowSpec {
    MemoryKind kind;
    MemoryViewOptions view;
};

const MemoryWindowSpec& memoryWindowSpec(MemoryKind kind);

class MemoryWindow : public MemoryWindowView {
    Q_OBJECT
public:
    MemoryWindow(MainFrame* frame, MemoryKind kind);

    const MemoryWindowSpec& config() const { return config_; }

public slots:
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

private:
    void buildCloseItems();

    const MemoryWindowSpec& config_;
};

} // namespace kelmora
