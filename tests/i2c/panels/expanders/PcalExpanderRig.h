#pragma once
// The Agile I/O expander windows on the simulated adapter: a PCAL9554 at E0h, a PCAL9555A at 40h
// and a PCAL6524 at 44h, a chip that refuses one command byte (for the stop rules), windows
// opened as their launchers leave them, chip registers set behind the windows' backs.

#include "support/Controls.h"
#include "support/SimFrame.h"

#include "emulator/chips/agileExpanders.h"
#include "emulator/chips/expanders.h"
#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9538a.h"
#include "panels/expanders/Pcal9555a.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <initializer_list>

namespace kelmora {

// A register chip that does not acknowledge the command byte `refused`: every transfer that
// names it fails with status 2; other commands and data bytes are acknowledged, reads give 00.
class RefusingChip : public I2cDevice {
public:
    explicit RefusingChip(std::uint8_t refused) : refused_(refused) {}
    bool start(std::uint8_t, bool read) override {
        command_ = !read;
        return true;
    }
    bool write(std::uint8_t byte) override {
        if (!command_)
            return true;
        command_ = false;
        return byte != refused_;
    }
    std::uint8_t read() override { return 0x00; }
    void stop() override {}

private:
    std::uint8_t refused_;
    bool command_ = false;
};

struct PcalExpanderRig : SimFrame {
    AgileExpander& pcal9554 = add<AgileExpander>(0x70, "PCAL9554");
    AgileExpander& pcal9555a = add<AgileExpander>(0x20, "PCAL9555A");
    AgileExpander& pcal6524 = add<AgileExpander>(0x22, "PCAL6524");

    PcalExpanderRig() {
        addReservedAddressResponders(bus());
        frames();
    }

    template <class Form> Form* open() {
        auto* window = new Form(frame.get());
        window->showInFrame();
        return window;
    }
    // The PCAL6524 window pointed at the chip (44h, the list's third item).
    TfrmPCAL6524* pcal6524Window() {
        auto* window = open<TfrmPCAL6524>();
        choose(window, "cmbAddress", 2);
        return window;
    }
    // A refusing chip at the 8-bit address `address`, and `window` pointed at it.
    void refuse(QWidget* window, std::uint8_t address, int item, std::uint8_t command) {
        bus().add(address >> 1, std::make_unique<RefusingChip>(command));
        choose(window, "cmbAddress", item);
    }

    // Writes `bytes` from command byte `command` straight into `chip`, as another master would.
    static void poke(I2cDevice& chip, std::uint8_t command, std::initializer_list<int> bytes) {
        chip.start(0, false);
        chip.write(command);
        for (int b : bytes)
            chip.write(static_cast<std::uint8_t>(b));
        chip.stop();
    }
};

inline AutoWriteBox* autoWriteOf(QWidget* window) {
    return window->findChild<AutoWriteBox*>();
}

} // namespace kelmora
