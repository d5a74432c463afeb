#pragma once
// Chip models by name, for bench files and tests: every memory type (SerialMemory) and every
// register-chip type (RegisterChip). A new family registers its table here.

#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The chip of model `name`, timed by `clock`; nullptr for an unknown name.
std::unique_ptr<I2cDevice> makeChip(std::string_view name, Clock& clock);
std::vector<std::string> chipModelNames();
