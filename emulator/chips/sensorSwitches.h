#pragma once
// I2C bus switches and multiplexers: one control register, written as the only byte of a write
// and read back by a one-byte read (no pointer).
//
// Switches (PCA9545A, PCA9546A, PCA9548A, PCA9549; the PCA9543 is a register chip of its own):
// bit n enables channel n. Multiplexers (PCA9540B, PCA9542A, PCA9544A: enable bit 2, channel in
// bits 1-0; PCA9547: enable bit 3, channel in bits 2-0): one channel at a time. The chips with
// interrupt logic show their interrupt inputs in bits 4 and up, read-only; a test asserts one
// with setPin("INT0", true) (the line pulled low) and releases it with false.

#include "emulator/RegisterChip.h"

#include <span>
#include <string_view>

std::span<const RegisterChipType> busSwitchTypes();
const RegisterChipType* findBusSwitchType(std::string_view name);
