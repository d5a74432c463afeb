// Every loop of both programs (polling, cyclic reads, send loops), found from the catalogs and
// the windows' own controls: a window's loops are its BusLoop children, each started by its
// control. For each one:
// - started on the entry's adapter, another adapter chosen in the Options menu, or the adapter
//   unplugged: no frame after the change, to any adapter; the loop has stopped and the frame
//   shows "Hardware Not Detected";
// - a transaction of the window held open (its reply lost, its message box answered only after
//   the loops were given their ticks): no frame until the box is answered; the loop goes on
//   afterwards.

#include "LoopDrive.h"

#include "emulator/BenchFile.h"
#include "launchers/Catalog.h"
#include "shell/Main.h"
#include "support/EntryWindow.h"
#include "support/LauncherRig.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/core/SendLoop.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kelmora;
using catalog::Entry;
using namespace conformance;

namespace {

// A button of the window whose transaction can be held open: the entry's first read button, or
// the expert mode's Send Message.
QAbstractButton* transactionButton(QWidget& window, const Entry& entry) {
    const char* name = entry.read.empty() ? "btnSendOne" : entry.read.front();
    return window.findChild<QAbstractButton*>(QString::fromUtf8(name));
}

const QString hardwareNotDetected =
    QString::fromStdString(i2cStatusTable().panelText(Status::HardwareNotDetected));

struct Opened {
    DeviceWindow* window = nullptr;
    QList<BusLoop*> loops;
};

Opened open(LauncherRig& rig, const Entry& entry, QTemporaryDir& folder) {
    Opened opened;
    opened.window = openEntryWindow(rig, entry, folder);
    if (opened.window)
        opened.loops = loopsOf(*opened.window);
    return opened;
}

// The entries whose window has a loop.
std::vector<const Entry*> loopEntries() {
    std::vector<const Entry*> entries;
    for (const Entry* entry : catalog::everyEntry()) {
        LauncherRig rig;
        QTemporaryDir folder;
        if (!catalog::chooseAdapter(*rig.frame, entry->chip.adapter))
            continue;
        rig.trigger(entry->item);
        if (DeviceWindow* window = rig.frame->activeDeviceWindow();
            window && !loopsOf(*window).isEmpty())
            entries.push_back(entry);
        forgetExpertWork();
    }
    return entries;
}

enum class Change { OtherAdapter, Unplug };

} // namespace

class LoopsConformanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopsEndWithTheirAdapter_data();
    void loopsEndWithTheirAdapter();
    void noTickWhileATransactionIsOpen_data();
    void noTickWhileATransactionIsOpen();

private:
    QTemporaryDir settings_;
    std::vector<const Entry*> entries_;
};

void LoopsConformanceTest::initTestCase() {
    isolateSettings(settings_);
    entries_ = loopEntries();
    QVERIFY(!entries_.empty());
}

void LoopsConformanceTest::loopsEndWithTheirAdapter_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<Change>("change");
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        QTest::addRow("%s other adapter", entries_[i]->item) << int(i) << Change::OtherAdapter;
        QTest::addRow("%s unplugged", entries_[i]->item) << int(i) << Change::Unplug;
    }
}

void LoopsConformanceTest::loopsEndWithTheirAdapter() {
    QFETCH(int, index);
    QFETCH(Change, change);
    const Entry& entry = *entries_[std::size_t(index)];
    const int loopCount = [&] {
        LauncherRig rig;
        QTemporaryDir folder;
        const int count = int(open(rig, entry, folder).loops.size());
        forgetExpertWork();
        return count;
    }();
    for (int l = 0; l < loopCount; ++l) {
        LauncherRig rig;
        QTemporaryDir folder;
        const Opened opened = open(rig, entry, folder);
        QVERIFY2(opened.window, entry.item);
        BusLoop* loop = opened.loops.value(l);
        QVERIFY(loop);
        checkEndsWithTheAdapter(
            *opened.window, loop, rig.kit,
            [&] {
                if (change == Change::OtherAdapter) {
                    const int other =
                        (entry.chip.adapter + 1) % int(catalog::benchAdapters().size());
                    QVERIFY(catalog::chooseAdapter(*rig.frame, other));
                } else {
                    rig.unplug(entry.chip.adapter);
                }
            },
            [&] { return rig.status(); }, hardwareNotDetected);
        forgetExpertWork();
    }
}

void LoopsConformanceTest::noTickWhileATransactionIsOpen_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < entries_.size(); ++i)
        QTest::newRow(entries_[i]->item) << int(i);
}

void LoopsConformanceTest::noTickWhileATransactionIsOpen() {
    QFETCH(int, index);
    const Entry& entry = *entries_[std::size_t(index)];
    LauncherRig rig;
    QTemporaryDir folder;
    const Opened opened = open(rig, entry, folder);
    QVERIFY2(opened.window, entry.item);
    QAbstractButton* held = transactionButton(*opened.window, entry);
    QVERIFY2(held, entry.item);
    for (BusLoop* loop : opened.loops)
        checkNoStepWhileHeld(*opened.window, loop, rig.kit, entry.chip.adapter, held, rig.dialogs);
    forgetExpertWork();
}

QTEST_MAIN(LoopsConformanceTest)
#include "loops_conformance_qtest.moc"
