/*
 * Gathers the temperature sensor, real-time clock, master selector and bus switch models into one
 * table, built on the first call and kept for the program's life. makeSensorChip looks names up in
 * that table, and sensorChipNames lists them from it.
 */
#include "emulator/chips/sensorChips.h"

#include "emulator/chips/sensorLm75.h"
#include "emulator/chips/sensorPca9541.h"
#include "emulator/chips/sensorPct2202.h"
#include "emulator/chips/sensorRtc.h"
#include "emulator/chips/sensorSa56004.h"
#include "emulator/chips/sensorSe97.h"
#include "emulator/chips/sensorSwitches.h"

const ChipModelTable& sensorChipModels() {
    // The lambda runs once, on the first call, and a static local's initialisation is thread-safe
    // in C++11 and later.
    static const ChipModelTable table = [] {
        ChipModelTable rows;
        addModels<Lm75Chip>(rows, std::span<const TemperatureSensorChip>(lm75Chips));
        rows.push_back(chipModel<Pct2202Chip>(std::string(pct2202Chip.name)));
        addModels<Sa56004Chip>(rows, std::span<const RemoteSensorChip>(remoteSensorChips));
        addModels<Se97Chip>(rows, se97Types());
        rows.push_back(chipModel<Pcf8563Chip>("PCF8563"));
        rows.push_back(chipModel<Pca9541Chip>("PCA9541"));
        addModels<RegisterChip>(rows, busSwitchTypes());
        return rows;
    }();
    return table;
}

std::unique_ptr<I2cDevice> makeSensorChip(std::string_view name, Clock& clock) {
    return makeModel(sensorChipModels(), name, clock);
}

std::vector<std::string> sensorChipNames() {
    return modelNames(sensorChipModels());
}
