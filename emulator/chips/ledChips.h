#pragma once
// The LED chip models by name, for bench files: the LED selectors (ledSelectors.h), the PCA963x
// PWM drivers (ledDrivers.h; a bus with one also needs addLedResetCall()), the PCA9685
// (ledPca9685.h; its reset is the general call's), the display driver and the constant-current
// drivers (ledConstantCurrent.h).

#include "emulator/ChipModelTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

const ChipModelTable& ledChipModels();
// The LED chip of model `name`, timed by `clock`; nullptr for another name.
std::unique_ptr<I2cDevice> makeLedChip(std::string_view name, Clock& clock);
std::vector<std::string> ledChipNames();
