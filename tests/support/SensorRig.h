#pragma once
// A frame window on the simulated adapter with the sensor, clock and switch chips at the
// addresses their windows start with, and helpers to work the windows' controls.

#include "emulator/chips/sensorChips.h"
#include "emulator/chips/sensorLm75.h"
#include "emulator/chips/sensorRtc.h"
#include "support/Controls.h"
#include "support/LedRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QToolButton>

#include "ui/blocks/RadioGroup.h"
#include "ui/blocks/UpDownButtons.h"

namespace kelmora {

struct SensorRig : SimFrame {
    // Places `model` at the 7-bit `address`.
    I2cDevice& place(std::uint8_t address, const char* model) {
        auto chip = makeSensorChip(model, clock);
        return chip ? bus().add(address, std::move(chip)) : add(address, model);
    }
    Lm75Chip& lm75(std::uint8_t address = 0x48) {
        return dynamic_cast<Lm75Chip&>(place(address, "LM75A"));
    }
    Pcf8563Chip& rtc() { return dynamic_cast<Pcf8563Chip&>(place(0x51, "PCF8563")); }

    // Opens a window as a launcher does; the frames of opening are dropped.
    template <class Window> Window* open() {
        auto* window = new Window(frame.get());
        window->showInFrame();
        QCoreApplication::processEvents();
        frames();
        return window;
    }
};

inline void stepUp(QWidget* window, const char* name) {
    control<UpDownButtons>(window, name)->up()->click();
}

inline void stepDown(QWidget* window, const char* name) {
    control<UpDownButtons>(window, name)->down()->click();
}

} // namespace kelmora
