/*
 * Joins the family catalogs into one ordered list and adds their Device menu items. families()
 * sets the order, and everyEntry, findEntry and installAll all walk the entries in that order, so
 * if two entries share an item name, findEntry returns the one in the earlier family. memoryEntry
 * looks only in the memory catalog and matches on the entry's variant.
 */
#include "launchers/Catalog.h"

#include "launchers/LauncherKit.h"

namespace kelmora::catalog {

std::span<const Family> families() {
    // This is a function-local static, so the list is built on the first call and every later call
    // returns the same array.
    static const Family list[] = {
        {"memories", memoryCatalog()},
        {"expanders", expanderCatalog()},
        {"flagged register and 40-bit expanders", flaggedExpanderCatalog()},
        {"non-volatile registers", nonVolatileCatalog()},
        {"tools", toolCatalog()},
        {"LED controllers", ledCatalog()},
        {"sensors and switches", sensorCatalog()},
    };
    return list;
}

std::vector<const Entry*> everyEntry() {
    std::vector<const Entry*> list;
    for (const Family& family : families())
        for (const Entry& entry : family.entries)
            list.push_back(&entry);
    return list;
}

const Entry* findEntry(std::string_view item) {
    for (const Entry* entry : everyEntry())
        if (item == entry->item)
            return entry;
    return nullptr;
}

const Entry* memoryEntry(int size, bool eeprom) {
    for (const Entry& entry : memoryCatalog())
        if (const auto* window = std::get_if<MemoryWindowSize>(&entry.variant))
            if (window->size == size && window->eeprom == eeprom)
                return &entry;
    return nullptr;
}

QAction* install(TfrmMain& frame, const Entry& entry) {
    // frame.*entry.menu picks the sub-menu through the entry's member pointer. The click lambda
    // captures frame and entry by reference, so both must outlive the menu item.
    return launchers::addItem(frame, frame.*entry.menu, entry.item, entry.caption,
                              [&frame, &entry](const QString&) { launch(frame, entry); });
}

void installFamily(TfrmMain& frame, std::span<const Entry> entries) {
    for (const Entry& entry : entries)
        install(frame, entry);
}

void installAll(TfrmMain& frame) {
    // The same as calling installFamily on each family in families() order.
    for (const Entry* entry : everyEntry())
        install(frame, *entry);
}

std::span<const BenchAdapterSpec> benchAdapters() {
    // "SN " and the first four characters of the serial tell the adapters apart in the Options
    // menu.
    static constexpr BenchAdapterSpec adapters[] = {
        {"QV2000123456"}, {"QV2100000001"}, {"QV2200000002"}, {"QV2300000003"}, {"QV2400000004"},
        {"QV2500000005"}, {"QV2600000006"}, {"QV2700000007"}, {"QV2800000008"}, {"QV2900000009"},
        {"QV3000000010"}, {"QV3100000011"}, {"QV3200000012"}, {"QV3300000013"}, {"QV3400000014"},
        {"QV3500000015"}, {"QV3600000016"}, {"QV3700000017"},
    };
    // Position in this array is the adapter number that an entry's chip.adapter refers to in
    // defaultBenchText and chooseAdapter.
    return adapters;
}

} // namespace kelmora::catalog
