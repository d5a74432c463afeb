#include "emulator/chips/sensorChips.h"

#include "emulator/chips/sensorLm75.h"
#include "emulator/chips/sensorPca9541.h"
#include "emulator/chips/sensorPct2202.h"
#include "emulator/chips/sensorRtc.h"
#include "emulator/chips/sensorSa56004.h"
#include "emulator/chips/sensorSe97.h"
#include "emulator/chips/sensorSwitches.h"

std::unique_ptr<I2cDevice> makeSensorChip(std::string_view name, Clock& clock) {
    if (name == "LM75A" || name == "LM75B")
        return std::make_unique<Lm75Chip>(clock);
    if (name == "PCT2075")
        return std::make_unique<Lm75Chip>(clock, true);
    if (name == "PCT2202")
        return std::make_unique<Pct2202Chip>(clock);
    if (name == "PCA9541")
        return std::make_unique<Pca9541Chip>();
    if (name == "SA56004" || name == "NE1617")
        return std::make_unique<Sa56004Chip>(clock, name == "NE1617");
    if (const Se97Type* type = findSe97Type(name))
        return std::make_unique<Se97Chip>(*type, clock);
    if (name == "PCF8563")
        return std::make_unique<Pcf8563Chip>(clock);
    if (const RegisterChipType* type = findBusSwitchType(name))
        return std::make_unique<RegisterChip>(*type);
    return nullptr;
}

std::vector<std::string> sensorChipNames() {
    std::vector<std::string> names{"LM75A",   "LM75B", "PCT2075", "PCT2202", "NE1617",
                                   "SA56004", "SE97B", "SE98A",   "PCF8563", "PCA9541"};
    for (const RegisterChipType& type : busSwitchTypes())
        names.emplace_back(type.name);
    return names;
}
