// Every entry of Kelmora's catalog: the window its menu item opens and the simulated chip that
// serves it on the default bench are built over the same register map, or neither has one (a
// window that holds a group for each of several chips: the map of the entry's chip's group). The
// map is the chip's row in devices/maps, which both read; this check catches a window or a
// bench chip wired to another chip's row, or one side built over a map and the other not.
// A window over a map holds the values that moved on the bus in a RegisterDevice over that map.

#include "support/CatalogWindows.h"

#include "devices/RegisterDevice.h"
#include "devices/maps/RegisterFacts.h"
#include "emulator/I2cBus.h"

#include <QTest>

#include <string>

namespace {
QByteArray describe(RegisterRows rows) {
    QByteArray text;
    for (const RegisterDef& row : rows)
        text += QByteArray(row.name.data(), qsizetype(row.name.size())) + '@' +
                QByteArray::number(row.address, 16) +
                (row.writeAt ? '>' + QByteArray::number(*row.writeAt, 16) : QByteArray()) + 'x' +
                QByteArray::number(row.width) + '/' + QByteArray::number(int(row.access)) + '=' +
                QByteArray::number(row.reset, 16) + ' ';
    return text;
}

// The map a window or chip is built over for chip `model` (a window of several chips has one
// for each of its groups); none when it is built over none.
template <class T> RegisterRows mapOf(T* object, const std::string& model) {
    const auto* mapped = dynamic_cast<const MappedRegisters*>(object);
    return mapped ? mapped->registerMapOf(model) : RegisterRows{};
}

int mappedEntries = 0;
} // namespace

class RegisterMapsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

private slots:
    void initTestCase() { isolateSettings(settings_); }
    void windowAndBenchChipShowOneMap_data() {
        addCatalogRows([](const CatalogWindow& entry) {
            return entry.program == QLatin1String("Kelmora") && entry.address >= 0;
        });
    }
    void windowAndBenchChipShowOneMap() {
        OPEN_CATALOG_ROW(open);
        I2cDevice* chip = open.rig->kit()
                              .adapter(open.entry.adapter)
                              .i2c()
                              .deviceAt(std::uint8_t(open.entry.address));
        QVERIFY2(chip, open.name() + ": no chip at its place on the bench");
        const std::string model = open.entry.model.toStdString();
        const RegisterRows windowMap = mapOf(open.window.data(), model);
        const RegisterRows chipMap = mapOf(chip, model);
        QVERIFY2(windowMap.empty() == chipMap.empty(),
                 open.name() +
                     (windowMap.empty() ? ": the chip has a register map, its window "
                                        : ": the window has a register map, its chip ") +
                     "has none");
        if (windowMap.empty())
            return;
        ++mappedEntries;
        QVERIFY2(sameRegisters(windowMap, chipMap),
                 open.name() + ": window " + describe(windowMap) + "\nchip   " + describe(chipMap));
        const auto* held = dynamic_cast<const HeldRegisters*>(open.window.data());
        const RegisterDevice* device = held ? held->heldRegisters(model) : nullptr;
        QVERIFY2(device, open.name() + ": the window holds its registers in no RegisterDevice");
        QVERIFY2(sameRegisters(device->map().registers, windowMap),
                 open.name() + ": the window's RegisterDevice is over " +
                     describe(device->map().registers));
    }
    void cleanupTestCase() { qInfo("%d entries over a register map", mappedEntries); }
};

QTEST_MAIN(RegisterMapsTest)
#include "register_maps_test.moc"
