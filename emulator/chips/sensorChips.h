#pragma once
// The temperature sensor, clock and bus switch models by name: "LM75A", "LM75B", "PCT2075",
// "PCT2202", "NE1617", "SA56004", "SE97B", "SE98A", "PCF8563", "PCA9541" and the switches and
// multiplexers of busSwitchTypes().

#include "emulator/ChipModelTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

const ChipModelTable& sensorChipModels();
// The chip of model `name`, timed by `clock`; nullptr for a name of another family.
std::unique_ptr<I2cDevice> makeSensorChip(std::string_view name, Clock& clock);
std::vector<std::string> sensorChipNames();
