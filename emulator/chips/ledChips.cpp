#include "emulator/chips/ledChips.h"

#include "emulator/chips/ledConstantCurrent.h"
#include "emulator/chips/ledDrivers.h"
#include "emulator/chips/ledPca9685.h"
#include "emulator/chips/ledSelectors.h"

std::unique_ptr<I2cDevice> makeLedChip(std::string_view name, Clock& clock) {
    if (const LedSelectorType* selector = findLedSelectorType(name))
        return std::make_unique<LedSelectorChip>(*selector, clock);
    if (const Pca963xType* driver = findPca963xType(name))
        return std::make_unique<Pca963xChip>(*driver);
    if (name == "PCA9685")
        return std::make_unique<Pca9685Chip>();
    if (const CcDriverType* driver = findCcDriverType(name))
        return std::make_unique<CcDriverChip>(*driver);
    if (name == "SAA1064")
        return std::make_unique<Saa1064Chip>();
    return nullptr;
}

std::vector<std::string> ledChipNames() {
    std::vector<std::string> names;
    for (const LedSelectorType& type : ledSelectorTypes())
        names.emplace_back(type.name);
    for (const Pca963xType& type : pca963xTypes())
        names.emplace_back(type.name);
    names.emplace_back("PCA9685");
    for (const CcDriverType& type : ccDriverTypes())
        names.emplace_back(type.name);
    names.emplace_back("SAA1064");
    return names;
}
