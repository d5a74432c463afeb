// A failure is never shown as success: for every window of the catalog, every push button is
// pressed with the window's chip absent, with one reply lost and with a short reply (the
// simulator's faults on demand), and neither the status bar nor a message box may then say
// "Transmission successful", "SPI Transmission Complete" or "Verification Successful", unless a
// row of the exceptions table beside this suite gives the reason. A failing row names the window
// and the button.

#include "Exceptions.h"

#include "emulator/BenchFile.h"
#include "launchers/Catalog.h"
#include "shell/Main.h"
#include "support/EntryWindow.h"
#include "support/LauncherRig.h"
#include "ui/frame/BusLoop.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelmora;
using catalog::Entry;

namespace {

enum class Failure { ChipAbsent, ReplyLost, ShortReply };

const QStringList successTexts{QStringLiteral("Transmission successful"),
                               QStringLiteral("SPI Transmission Complete"),
                               QStringLiteral("Verification Successful")};

bool excepted(const QString& window, const QString& control) {
    for (const conformance::SuccessException& row : conformance::successExceptions)
        if (window == QLatin1String(row.window) && control == QLatin1String(row.control))
            return true;
    return false;
}

void stopLoops(QWidget& window) {
    for (BusLoop* loop : window.findChildren<BusLoop*>())
        if (loop->running() && loop->control())
            loop->control()->click();
}

QString shownSuccess(LauncherRig& rig, std::size_t messagesBefore) {
    const QString panel = rig.status();
    for (const QString& text : successTexts)
        if (panel.contains(text))
            return text;
    for (std::size_t i = messagesBefore; i < rig.dialogs.messages.size(); ++i)
        for (const QString& text : successTexts)
            if (rig.dialogs.messages[i].text.contains(text))
                return text;
    return {};
}

} // namespace

class FailureConformanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void neverShownAsSuccess_data();
    void neverShownAsSuccess();

private:
    QTemporaryDir settings_;
};

void FailureConformanceTest::neverShownAsSuccess_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<Failure>("failure");
    const auto entries = catalog::everyEntry();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QTest::addRow("%s chip absent", entries[i]->item) << int(i) << Failure::ChipAbsent;
        QTest::addRow("%s reply lost", entries[i]->item) << int(i) << Failure::ReplyLost;
        QTest::addRow("%s short reply", entries[i]->item) << int(i) << Failure::ShortReply;
    }
}

void FailureConformanceTest::neverShownAsSuccess() {
    QFETCH(int, index);
    QFETCH(Failure, failure);
    const Entry& entry = *catalog::everyEntry()[std::size_t(index)];
    LauncherRig rig;
    QTemporaryDir folder;
    QPointer<DeviceWindow> window = openEntryWindow(rig, entry, folder);
    QVERIFY2(window, entry.item);
    const int adapter = entry.chip.adapter;
    if (failure == Failure::ChipAbsent)
        for (int address = 0; address < 0x80; ++address)
            if (rig.kit.adapter(adapter).i2c().deviceAt(std::uint8_t(address)))
                rig.kit.adapter(adapter).i2c().remove(std::uint8_t(address));

    QStringList buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (!button->objectName().isEmpty() && !buttons.contains(button->objectName()))
            buttons << button->objectName();
    const QString windowName = window->objectName().isEmpty() ? QString::fromUtf8(entry.windowClass)
                                                              : window->objectName();
    QStringList shown;
    for (const QString& name : buttons) {
        if (!window) {
            window = openEntryWindow(rig, entry, folder);
            QVERIFY2(window, entry.item);
        }
        auto* button = window->findChild<QPushButton*>(name);
        if (!button || !button->isEnabled())
            continue;
        rig.frame->pnlStatusBar->setPanelText(0, {});
        const std::size_t messagesBefore = rig.dialogs.messages.size();
        if (failure == Failure::ReplyLost)
            rig.kit.injectFault(adapter, Fault::NoAnswer);
        else if (failure == Failure::ShortReply)
            rig.kit.injectFault(adapter, Fault::ShortIn);
        button->click();
        QCoreApplication::processEvents();
        rig.kit.clearFaults(adapter);
        if (window)
            stopLoops(*window);
        const QString success = shownSuccess(rig, messagesBefore);
        if (!success.isEmpty() && !excepted(windowName, name))
            shown << QStringLiteral("%1 %2: \"%3\"").arg(windowName, name, success);
        forgetExpertWork();
    }
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral("; "))));
}

QTEST_MAIN(FailureConformanceTest)
#include "failure_conformance_qtest.moc"
