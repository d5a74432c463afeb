/*
 * Bus switches and multiplexers are rows of the generic RegisterChipType: one pointerless register
 * at index 0 with no auto-increment, a write mask limiting the bits a write reaches, and interrupt
 * pins for chips that have them.
 */
#include "emulator/chips/sensorSwitches.h"

namespace {
constexpr PinSpec twoInterrupts[] = {{"INT0", 0, 4}, {"INT1", 0, 5}};
constexpr PinSpec fourInterrupts[] = {
    {"INT0", 0, 4}, {"INT1", 0, 5}, {"INT2", 0, 6}, {"INT3", 0, 7}};

// The control register with the bits a write reaches.
constexpr RegisterSpec control3[] = {{.index = 0, .writeMask = 0x07}};
// 0x07 fits enable bit 2 and channel bits 1-0, 0x0F four channels or the PCA9547's fields, 0xFF
// eight channels; bits above the mask stay read-only.
constexpr RegisterSpec control4[] = {{.index = 0, .writeMask = 0x0F}};
constexpr RegisterSpec control8[] = {{.index = 0, .writeMask = 0xFF}};

constexpr RegisterChipType controlRegister(std::string_view name,
                                           std::span<const RegisterSpec> specs,
                                           std::span<const PinSpec> pins = {}) {
    // Chips without interrupt logic take the empty pin list.
    return {.name = name,
            .registers = 1,
            .increment = AutoIncrement::None,
            .pointerless = true,
            .specs = specs,
            .pins = pins};
}

constexpr RegisterChipType switchTable[] = {
    controlRegister("PCA9545A", control4, fourInterrupts),
    controlRegister("PCA9546A", control4),
    controlRegister("PCA9548A", control8),
    controlRegister("PCA9549", control8),
    controlRegister("PCA9540B", control3),
    controlRegister("PCA9542A", control3, twoInterrupts),
    controlRegister("PCA9544A", control3, fourInterrupts),
    controlRegister("PCA9547", control4),
};
} // namespace

std::span<const RegisterChipType> busSwitchTypes() {
    return switchTable;
}

const RegisterChipType* findBusSwitchType(std::string_view name) {
    // The match is exact and case-sensitive; an unknown name gives nullptr.
    for (const RegisterChipType& type : switchTable)
        if (type.name == name)
            return &type;
    return nullptr;
}
