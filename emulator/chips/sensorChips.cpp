#include "emulator/chips/sensorChips.h"

#include "emulator/chips/sensorLm75.h"
#include "emulator/chips/sensorRtc.h"
#include "emulator/chips/sensorSwitches.h"

std::unique_ptr<I2cDevice> makeSensorChip(std::string_view name, Clock& clock) {
    if (name == "LM75A" || name == "LM75B")
        return std::make_unique<Lm75Chip>(clock);
    if (name == "PCF8563")
        return std::make_unique<Pcf8563Chip>(clock);
    if (const RegisterChipType* type = findBusSwitchType(name))
        return std::make_unique<RegisterChip>(*type);
    return nullptr;
}

std::vector<std::string> sensorChipNames() {
    std::vector<std::string> names{"LM75A", "LM75B", "PCF8563"};
    for (const RegisterChipType& type : busSwitchTypes())
        names.emplace_back(type.name);
    return names;
}
