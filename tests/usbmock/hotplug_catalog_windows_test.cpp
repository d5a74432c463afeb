// Every window of both programs' catalogs meets what a real box lets in: each of its buttons is
// pressed while the window's adapter leaves at the button's first frame, or while its reply is
// lost and another adapter arrives, so that the box of the failed transfer lets the departure or
// the arrival run (the adapter items rebuilt, every adapter chosen in turn, the state without
// adapters) before the window's handler goes on. The adapters come and go again after each
// button. Nothing may crash, and the adapter items then list each adapter once, one of them
// checked; after an arrival the window's adapter is the active one still.

#include "support/CatalogWindows.h"

#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// What is wrong with the adapter items: an adapter listed twice, a count unlike the link's, no
// item checked while adapters are present.
QString adapterItemsFault(MainFrame& frame) {
    QStringList captions;
    bool checked = false;
    for (QAction* item : frame.adapterItems())
        if (!item->isSeparator() && item->isEnabled()) {
            captions << item->text();
            checked = checked || item->isChecked();
        }
    if (QSet<QString>(captions.begin(), captions.end()).size() != captions.size())
        return QStringLiteral("an adapter listed twice: ") + captions.join(QLatin1Char(' '));
    if (captions.size() != qsizetype(frame.link().deviceCount()))
        return QStringLiteral("%1 items for %2 adapters")
            .arg(captions.size())
            .arg(frame.link().deviceCount());
    if (!captions.isEmpty() && !checked)
        return QStringLiteral("no item checked");
    return {};
}

} // namespace

class HotplugCatalogWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

private slots:
    void initTestCase() { isolateSettings(settings_); }

    void adaptersComeAndGoAtEveryButton_data() {
        addCatalogRows<bool>({}, "arrival", {{"adapter leaves", false}, {"adapter arrives", true}});
    }
    void adaptersComeAndGoAtEveryButton() {
        QFETCH(bool, arrival);
        OPEN_CATALOG_ROW(open);
        open.giveWork();
        CatalogWindows& rig = *open.rig;
        const int adapter = open.entry.adapter;
        const int visitor = rig.kit().addAdapter({.serial = "ZZ9900000001"}, false);
        bool arrive = false;
        rig.dialogs().letQueuedWorkRun([&] {
            if (std::exchange(arrive, false))
                rig.kit().plug(visitor);
            rig.kit().sync();
        });
        const DeviceHandle used = rig.frame().link().activeDevice();
        QStringList faults;
        pressEveryButton(*open.window, [&](QPushButton& button) {
            const QByteArray at = where(open.window, &button);
            arrive = arrival;
            rig.kit().injectFault(adapter, arrival ? Fault::NoAnswer : Fault::UnplugAtOut);
            button.click();
            QCoreApplication::processEvents();
            rig.settle();
            rig.kit().clearFaults(adapter);
            arrive = false;
            QString fault = adapterItemsFault(rig.frame());
            if (fault.isEmpty() && arrival && rig.frame().link().activeDevice() != used)
                fault = QStringLiteral("another adapter active");
            if (!fault.isEmpty())
                faults << QString::fromUtf8(at) + QStringLiteral(": ") + fault;
            if (!rig.kit().isPlugged(adapter))
                rig.kit().plug(adapter);
            if (rig.kit().isPlugged(visitor))
                rig.kit().unplug(visitor);
            rig.settle();
            rig.forgetWork();
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(HotplugCatalogWindowsTest)
#include "hotplug_catalog_windows_test.moc"
