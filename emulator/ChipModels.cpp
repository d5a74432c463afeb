#include "emulator/ChipModels.h"

#include "emulator/RegisterChip.h"
#include "emulator/SerialMemory.h"
#include "emulator/chips/agileExpanders.h"
#include "emulator/chips/expanders.h"
#include "emulator/chips/flaggedExpanders.h"
#include "emulator/chips/ledChips.h"
#include "emulator/chips/nonVolatileRegisters.h"
#include "emulator/chips/sensorChips.h"

std::unique_ptr<I2cDevice> makeChip(std::string_view name, Clock& clock) {
    if (auto led = makeLedChip(name, clock))
        return led;
    if (auto sensor = makeSensorChip(name, clock))
        return sensor;
    if (auto expander = makeExpander(name))
        return expander;
    if (auto expander = makeFlaggedExpander(name))
        return expander;
    if (auto chip = makeNonVolatileChip(name))
        return chip;
    if (auto agile = makeAgileExpander(name))
        return agile;
    if (const MemoryType* memory = findMemoryType(name))
        return std::make_unique<SerialMemory>(*memory, clock);
    if (const RegisterChipType* chip = findRegisterChipType(name))
        return std::make_unique<RegisterChip>(*chip);
    return nullptr;
}

std::vector<std::string> chipModelNames() {
    std::vector<std::string> names = ledChipNames();
    for (std::string& name : sensorChipNames())
        names.push_back(std::move(name));
    for (const auto& type : fourRegisterExpanderTypes())
        names.emplace_back(type.name);
    for (const auto& type : quasiExpanderTypes())
        names.emplace_back(type.name);
    for (std::string& name : flaggedExpanderNames())
        names.push_back(std::move(name));
    for (std::string& name : nonVolatileChipNames())
        names.push_back(std::move(name));
    for (const auto& type : agileExpanderTypes())
        names.emplace_back(type.name);
    for (const MemoryType& type : memoryTypes())
        names.emplace_back(type.name);
    for (const RegisterChipType& type : registerChipTypes())
        names.emplace_back(type.name);
    return names;
}
