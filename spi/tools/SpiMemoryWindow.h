#pragma once
// Pardune's three grid memory windows as rows of the shared memory window view: TfrmSmallEE
// (16 to 512 bytes, one address byte, the ninth address bit in the opcode), TfrmEEPROM (1 to
// 64 KB, two address bytes) and Tfrm3saEEPROM (128 KB to 1 MB, three address bytes, hex grid
// only, bulk erase) are thin classes over SpiMemoryWindow, which adds the instruction set, the
// second address label and the File menu's close items, and reaches the chip as an
// SpiMemoryDevice with the opcodes of the window's edits.

#include "tools/InstructionSet.h"
#include "ui/memory/MemoryWindowView.h"

#include <cstdint>

class QLabel;

namespace pardune {

enum class SpiMemoryKind : std::uint8_t { SmallEE, EEPROM, ThreeByte };

struct SpiMemoryWindowSpec {
    SpiMemoryKind kind;
    MemoryViewOptions view;
    bool bulkErase;
};

const SpiMemoryWindowSpec& spiMemoryWindowSpec(SpiMemoryKind kind);

class SpiMemoryWindow : public MemoryWindowView {
    Q_OBJECT
public:
    SpiMemoryWindow(MainFrame* frame, SpiMemoryKind kind);

    const SpiMemoryWindowSpec& config() const { return config_; }

    InstructionSet* instructions = nullptr;
    QLabel* lblWordAddress2 = nullptr;

public slots:
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

protected:
    std::unique_ptr<MemoryDevice> createDevice(std::size_t size, MemoryAccess access) override;

private:
    const SpiMemoryWindowSpec& config_;
};

} // namespace pardune
