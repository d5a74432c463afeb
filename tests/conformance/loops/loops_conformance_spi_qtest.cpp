// Pardune's loops, found from the windows its Device menu opens and their own controls (a
// window's loops are its BusLoop children): each one, started on the first adapter, stops when
// another adapter is chosen or the adapter is unplugged, with no frame after the change, and
// starts no step while a transaction of its window is held open.

#include "LoopDrive.h"

#include "launchers/Launchers.h"
#include "spi/tools/expert/SpiExpertBench.h"
#include "tools/Universal_III.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace pardune;
using namespace conformance;

namespace {

// Two adapters, each with a chip on its SPI bus, and the Device menu's launchers.
struct TwoAdapters : ParduneBench {
    int first = addAdapter(0x19, 0x2000, "QV2000111111");
    int second = addAdapter(0x19, 0x2000, "QV2000222222");
    TwoAdapters() {
        firmware(first).spi().add(std::make_unique<ScriptedSpiChip>());
        firmware(second).spi().add(std::make_unique<ScriptedSpiChip>());
        start();
        installLaunchers(*frame);
        frame->ChooseActiveDevice(1);
        settle();
    }
    ~TwoAdapters() {
        if (frmMessage)
            frmMessage->ExpertModified = false;
    }
    QString status() const { return panel(0); }
};

// Every item of the Device menu and its sub-menus that opens something.
QStringList deviceItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            items << deviceItems(action->menu());
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            items << action->objectName();
    }
    return items;
}

DeviceWindow* open(TwoAdapters& rig, const QString& item) {
    auto* action = rig.frame->findChild<QAction*>(item);
    if (!action)
        return nullptr;
    action->trigger();
    rig.settle();
    DeviceWindow* window = rig.frame->activeDeviceWindow();
    // Work for the expert mode's send loop: a sequence of one message.
    if (window && window == frmMessage.data()) {
        frmMessage->setCurrentRow(1);
        frmMessage->CopyRow = {QStringLiteral("01"), {}, {}};
        frmMessage->btnPasteClick();
        frmMessage->edtSequence->setText(QStringLiteral("01"));
    }
    return window;
}

enum class Change { OtherAdapter, Unplug };

const QString hardwareNotDetected =
    QString::fromStdString(spiStatusTable().panelText(Status::HardwareNotDetected));

} // namespace

class SpiLoopsConformanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopsEndWithTheirAdapter_data();
    void loopsEndWithTheirAdapter();
    void noStepWhileATransactionIsOpen_data();
    void noStepWhileATransactionIsOpen();

private:
    QTemporaryDir settings_;
    QStringList items_; // the items whose window has a loop
};

void SpiLoopsConformanceTest::initTestCase() {
    isolateSettings(settings_);
    QSettings(TfrmMain::Organisation, TfrmMain::Application)
        .setValue(QStringLiteral("ShowSplash"), false);
    TwoAdapters rig;
    for (const QString& item : deviceItems(rig.frame->Device)) {
        TwoAdapters each;
        if (DeviceWindow* window = open(each, item); window && !loopsOf(*window).isEmpty())
            items_ << item;
    }
    QVERIFY(items_.contains(QStringLiteral("mnuExpert")));
}

void SpiLoopsConformanceTest::loopsEndWithTheirAdapter_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<Change>("change");
    for (const QString& item : items_) {
        QTest::addRow("%s other adapter", qPrintable(item)) << item << Change::OtherAdapter;
        QTest::addRow("%s unplugged", qPrintable(item)) << item << Change::Unplug;
    }
}

void SpiLoopsConformanceTest::loopsEndWithTheirAdapter() {
    QFETCH(QString, item);
    QFETCH(Change, change);
    TwoAdapters rig;
    DeviceWindow* window = open(rig, item);
    QVERIFY(window);
    for (BusLoop* loop : loopsOf(*window)) {
        checkEndsWithTheAdapter(
            *window, loop, rig.kit,
            [&] {
                if (change == Change::OtherAdapter)
                    rig.frame->adapterItems().at(1)->trigger();
                else
                    rig.kit.unplug(rig.first);
                rig.settle();
            },
            [&] { return rig.status(); }, hardwareNotDetected);
    }
}

void SpiLoopsConformanceTest::noStepWhileATransactionIsOpen_data() {
    QTest::addColumn<QString>("item");
    for (const QString& item : items_)
        QTest::newRow(qPrintable(item)) << item;
}

void SpiLoopsConformanceTest::noStepWhileATransactionIsOpen() {
    QFETCH(QString, item);
    TwoAdapters rig;
    DeviceWindow* window = open(rig, item);
    QVERIFY(window);
    auto* held = window->findChild<QAbstractButton*>(QStringLiteral("btnSendOne"));
    QVERIFY(held);
    for (BusLoop* loop : loopsOf(*window))
        checkNoStepWhileHeld(*window, loop, rig.kit, rig.first, held, rig.dialogs);
}

QTEST_MAIN(SpiLoopsConformanceTest)
#include "loops_conformance_spi_qtest.moc"
