#pragma once
// Chip models by name, for bench files and tests: the model tables of every family (LED chips,
// sensors and switches, expanders, non-volatile registers, memories, register chips) joined in
// one. A new family adds its table to the list in ChipModels.cpp.

#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The chip of model `name`, timed by `clock`; nullptr for an unknown name.
std::unique_ptr<I2cDevice> makeChip(std::string_view name, Clock& clock);
std::vector<std::string> chipModelNames();
