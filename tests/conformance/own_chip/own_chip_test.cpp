// Every window of Kelmora's and Pardune's catalogs on its own chip: opened from its menu item on
// the adapter the README names for it, with the address it opens with, every push button of the
// window pressed once (the pages of its tabs in turn; dialogs answered with their defaults and
// file dialogs cancelled; where the window holds groups for several chips, each group in turn, the
// entry's own first). Every frame goes to that adapter and, on an I2C bus, to an address its own
// chip answers at (for another group: a chip of that group's kind on the adapter); no button ends
// with a failure status. Exceptions are rows of exceptions.h.

#include "support/CatalogWindows.h"

#include "exceptions.h"

#include "emulator/I2cBus.h"
#include "link/Clock.h"
#include "support/FrameBench.h"

#include <QTest>

namespace {
// The row that allows `control` of the entry's window `allowed`; for OtherAddress, only a row that
// names `address` (7 bits).
const own_chip::Exception* exceptionFor(const CatalogWindow& entry, const QString& control,
                                        own_chip::Allowed allowed, int address = -1) {
    for (const own_chip::Exception& row : own_chip::exceptions)
        if (row.allowed == allowed && entry.windowClass.toStdString() == row.window &&
            control.toStdString() == row.control &&
            (row.item.empty() || entry.item.toStdString() == row.item) &&
            (allowed != own_chip::Allowed::OtherAddress || row.writeAddress >> 1 == address))
            return &row;
    return nullptr;
}

// The 7-bit address an I2C frame goes to; -1 for the adapter's commands that address no chip.
int addressOf(const std::vector<std::uint8_t>& frame) {
    if (frame.size() < 2)
        return -1;
    const std::uint8_t command = frame[1];
    const bool plain = command == 0x00 || command == 0x01 || command == 0x20 || command == 0x21;
    const std::size_t at = plain ? 4 : command == 0x40 ? 6 : 0;
    return at && frame.size() > at ? frame[at] >> 1 : -1;
}

bool isFailure(const QString& status) {
    return status.contains(QLatin1String("clRed"));
}

// The groups of the entry's window: one for each chip of a window with groups for several (the
// entries of its class that name an address control), the entry's own first; else the entry.
std::vector<CatalogWindow> groupsOf(const CatalogWindows& rig, const CatalogWindow& entry) {
    std::vector<CatalogWindow> groups{entry};
    if (entry.addressControl.isEmpty())
        return groups;
    QStringList seen{entry.addressControl};
    for (const CatalogWindow& other : rig.windows())
        if (other.windowClass == entry.windowClass && !other.addressControl.isEmpty() &&
            !seen.contains(other.addressControl)) {
            seen << other.addressControl;
            groups.push_back(other);
        }
    return groups;
}

// The chip of `group`'s kind on the bench adapter `adapter`: the entry's own chip for its own
// group, else a chip the catalogs place there for an entry of that model (null: none).
const I2cDevice* chipOf(CatalogWindows& rig, const CatalogWindow& entry,
                        const CatalogWindow& group) {
    const I2cBus& bus = rig.kit().adapter(entry.adapter).i2c();
    if (group.item == entry.item)
        return entry.address >= 0 ? bus.deviceAt(std::uint8_t(entry.address)) : nullptr;
    for (const CatalogWindow& other : rig.windows())
        if (other.model == group.model && other.adapter == entry.adapter && other.address >= 0)
            return bus.deviceAt(std::uint8_t(other.address));
    return nullptr;
}

int itemsChecked = 0;
int buttonsPressed = 0;
} // namespace

class OwnChipTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

private slots:
    void initTestCase() { isolateSettings(settings_); }
    void everyButtonReachesItsOwnChip_data();
    void everyButtonReachesItsOwnChip();
    void cleanupTestCase() {
        qInfo("%d menu items, %d buttons pressed", itemsChecked, buttonsPressed);
    }
};

void OwnChipTest::everyButtonReachesItsOwnChip_data() {
    addCatalogRows();
}

void OwnChipTest::everyButtonReachesItsOwnChip() {
    QFETCH(QString, program);
    QFETCH(int, index);
    const auto rig = catalogWindows(program);
    const CatalogWindow entry = rig->windows()[std::size_t(index)];
    const QPointer<DeviceWindow> window = rig->open(std::size_t(index));
    QVERIFY2(window, qPrintable(entry.item + ": no window opened"));
    ++itemsChecked;
    SimulatedKit& kit = rig->kit();
    const I2cBus& bus = kit.adapter(entry.adapter).i2c();
    const I2cDevice* ownChip =
        entry.address >= 0 ? kit.adapter(entry.adapter).i2c().deviceAt(std::uint8_t(entry.address))
                           : nullptr;
    QVERIFY2(entry.address < 0 || ownChip,
             qPrintable(QStringLiteral("%1: no %2 at 0x%3")
                            .arg(entry.item, entry.model)
                            .arg(entry.address, 2, 16, QLatin1Char('0'))));
    QStringList faults;
    kit.frameLog().clear();
    for (const CatalogWindow& group : groupsOf(*rig, entry)) {
        if (!window)
            break; // a button closed it
        const I2cDevice* chip = group.item == entry.item ? ownChip : chipOf(*rig, entry, group);
        // Another group that finds no chip of its kind at its address on this adapter.
        const bool otherChip =
            group.item != entry.item &&
            exceptionFor(entry, group.addressControl, own_chip::Allowed::OtherChip);
        buttonsPressed += pressEveryButton(
            *window,
            [&](QPushButton& button) {
                const QString control =
                    button.objectName().isEmpty() ? button.text() : button.objectName();
                const QString where = QStringLiteral("%1 %2 (%3): %4")
                                          .arg(program, entry.windowClass, entry.item, control);
                rig->frame().pnlStatusBar->setPanelText(0, {});
                button.click();
                rig->settle();
                // A second passes before the next click, as between a user's clicks (an EEPROM's
                // write cycle ends).
                programClock().sleepMs(1000);
                const QString status = rig->status();
                if (isFailure(status) && !otherChip &&
                    !exceptionFor(entry, control, own_chip::Allowed::FailureStatus))
                    faults << where + QStringLiteral(" ends with ") + status;
                for (const FrameRecord& record : kit.frameLog().records()) {
                    if (record.direction != TransferDirection::Out)
                        continue;
                    if (record.adapter != entry.adapter) {
                        faults << where + QStringLiteral(" sends to adapter %1")
                                              .arg(record.adapter + 1);
                        break;
                    }
                    const int address = entry.address >= 0 ? addressOf(record.bytes) : -1;
                    if (address >= 0 && (!chip || bus.deviceAt(std::uint8_t(address)) != chip) &&
                        !otherChip &&
                        !exceptionFor(entry, control, own_chip::Allowed::OtherAddress, address)) {
                        faults << where +
                                      QStringLiteral(" sends to 0x%1 (write address), not its %2")
                                          .arg(address * 2, 2, 16, QLatin1Char('0'))
                                          .arg(group.model);
                        break;
                    }
                }
                kit.frameLog().clear();
            },
            &groupOf(*window, group));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(OwnChipTest)
#include "own_chip_test.moc"
