/*
 * Gathers the LED selectors, PCA963x drivers, PCA9685, constant-current drivers and SAA1064 into
 * one table built on first use. makeLedChip() looks models up by name in that table, and
 * ledChipNames() lists its names.
 */
#include "emulator/chips/ledChips.h"

#include "emulator/chips/ledConstantCurrent.h"
#include "emulator/chips/ledDrivers.h"
#include "emulator/chips/ledPca9685.h"
#include "emulator/chips/ledSelectors.h"

const ChipModelTable& ledChipModels() {
    static const ChipModelTable table = [] {
        ChipModelTable rows;
        addModels<LedSelectorChip>(rows, ledSelectorTypes());
        addModels<Pca963xChip>(rows, pca963xTypes());
        rows.push_back(chipModel<Pca9685Chip>("PCA9685"));
        addModels<CcDriverChip>(rows, ccDriverTypes());
        rows.push_back(chipModel<Saa1064Chip>("SAA1064"));
        return rows;
    }();
    return table;
}

std::unique_ptr<I2cDevice> makeLedChip(std::string_view name, Clock& clock) {
    return makeModel(ledChipModels(), name, clock);
}

std::vector<std::string> ledChipNames() {
    return modelNames(ledChipModels());
}
