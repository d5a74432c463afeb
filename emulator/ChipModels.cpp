/*
 * Joins every family's chip-model table into one table, built once on first use, and answers name
 * lookups and name lists from it. Two families are built here from their type tables; the rest
 * come from their own headers. makeModel takes the first row with a matching name, so the order of
 * families decides which chip a shared name makes.
 */
#include "emulator/ChipModels.h"

#include "emulator/ChipModelTable.h"
#include "emulator/RegisterChip.h"
#include "emulator/SerialMemory.h"
#include "emulator/chips/agileExpanders.h"
#include "emulator/chips/expanders.h"
#include "emulator/chips/flaggedExpanders.h"
#include "emulator/chips/ledChips.h"
#include "emulator/chips/nonVolatileRegisters.h"
#include "emulator/chips/sensorChips.h"

namespace {
const ChipModelTable& memoryModels() {
    static const ChipModelTable table = modelsOf<SerialMemory>(memoryTypes());
    return table;
}

const ChipModelTable& registerChipModels() {
    static const ChipModelTable table = modelsOf<RegisterChip>(registerChipTypes());
    return table;
}

// The families in the order a name is looked for: where two families know a name, the first
// one's chip serves it.
using FamilyModels = const ChipModelTable& (*)();
constexpr FamilyModels families[] = {
    ledChipModels,         sensorChipModels,    expanderModels, flaggedExpanderModels,
    nonVolatileChipModels, agileExpanderModels, memoryModels,   registerChipModels,
};

// The lambda runs once and fills the table in family order, which is also the order chipModelNames
// lists.
const ChipModelTable& chipModels() {
    static const ChipModelTable table = [] {
        ChipModelTable rows;
        for (FamilyModels family : families)
            addModels(rows, family());
        return rows;
    }();
    return table;
}
} // namespace

std::unique_ptr<I2cDevice> makeChip(std::string_view name, Clock& clock) {
    return makeModel(chipModels(), name, clock);
}

std::vector<std::string> chipModelNames() {
    return modelNames(chipModels());
}
