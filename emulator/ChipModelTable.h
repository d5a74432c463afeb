#pragma once
// The chip models of a family as a table: each row a model name and how to make its chip. The
// families fill their tables from their type tables (one row per type) or row by row, and
// ChipModels.cpp joins them into the table bench files name chips from.

#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct ChipModel {
    std::string name;
    std::function<std::unique_ptr<I2cDevice>(Clock& clock)> make;
};
using ChipModelTable = std::vector<ChipModel>;

// One row per type: a `Chip` made from the type, and from the clock where the chip keeps time.
template <class Chip, class Type>
void addModels(ChipModelTable& table, std::span<const Type> types) {
    for (const Type& type : types)
        table.push_back({std::string(type.name), [&type](Clock& clock) {
                             (void)clock;
                             if constexpr (std::is_constructible_v<Chip, const Type&, Clock&>)
                                 return std::unique_ptr<I2cDevice>(
                                     std::make_unique<Chip>(type, clock));
                             else
                                 return std::unique_ptr<I2cDevice>(std::make_unique<Chip>(type));
                         }});
}

// The table of one type table.
template <class Chip, class Type> ChipModelTable modelsOf(std::span<const Type> types) {
    ChipModelTable table;
    addModels<Chip>(table, types);
    return table;
}

// One row: a `Chip` made from `args`, after the clock where the chip keeps time.
template <class Chip, class... Args> ChipModel chipModel(std::string name, Args... args) {
    return {std::move(name), [args...](Clock& clock) -> std::unique_ptr<I2cDevice> {
                (void)clock;
                if constexpr (std::is_constructible_v<Chip, Clock&, Args...>)
                    return std::make_unique<Chip>(clock, args...);
                else
                    return std::make_unique<Chip>(args...);
            }};
}

// Appends every row of `rows`.
inline void addModels(ChipModelTable& table, const ChipModelTable& rows) {
    table.insert(table.end(), rows.begin(), rows.end());
}

// The chip of the first row named `name`, timed by `clock`; nullptr when no row has that name.
inline std::unique_ptr<I2cDevice> makeModel(const ChipModelTable& table, std::string_view name,
                                            Clock& clock) {
    for (const ChipModel& model : table)
        if (model.name == name)
            return model.make(clock);
    return nullptr;
}

// The names of the rows, in order.
inline std::vector<std::string> modelNames(const ChipModelTable& table) {
    std::vector<std::string> names;
    for (const ChipModel& model : table)
        names.push_back(model.name);
    return names;
}
