// Pardune's SPI configuration dialog and About box on the simulated adapter.

#include "ParduneBench.h"

#include "support/FrameHex.h"

#include "shell/About.h"
#include "shell/SPI_Config.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace pardune;

// Drives the SPI configuration dialog and the About box of the frame window on simulated adapters,
// checking the frames each sends, what each shows and the status panels afterwards. Each test
// builds a bench, adds an adapter when one is needed, starts the frame and drops the start-up
// frames through frames(), which also clears the log. It then opens the configuration dialog
// through open(). The dialog is reached through the global frmConfig pointer, which reads null
// once OK or Cancel has closed it and flushDeletes() has run the pending deletion. The About box
// is answered through handlers pushed on the bench's dialog seam, each returning the result the
// modal call gets.
class ParduneDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

    // Opens the dialog from the Options item of a frame on one adapter; the frames sent before
    // are dropped.
    TfrmConfig* open(ParduneBench& bench) {
        // Triggering the Options item runs its handler, which creates the dialog; settle() then
        // lets queued events, the configuration read among them, finish before the dialog is
        // inspected.
        bench.frame->mnuConfig->trigger();
        bench.settle();
        // The dialog is taken from the global pointer, so this returns null when the item opened
        // nothing.
        return frmConfig.data();
    }

private slots:
    void initTestCase() {
        // Settings are pointed at this test case's own temporary folder before any frame exists,
        // so no run reads or changes stored settings outside it.
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void init() {
        // Each test starts from empty settings with ShowSplash turned off, so start() opens no
        // quick-start window.
        clearParduneSettings();
        QSettings(TfrmMain::Organisation, TfrmMain::Application).setValue("ShowSplash", false);
    }

    // Each row gives the adapter's revision, the configuration byte the firmware reports, the
    // clock list the dialog must offer, the selected clock index (-1 for none), the mode index,
    // the frames OK sends and the ClockPanel text after OK.
    void dialogReadsTheConfigurationByRevision_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("configuration");
        QTest::addColumn<QStringList>("clocks");
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("okFrames");
        QTest::addColumn<QString>("clockPanel");
        // Revision 0x51 offers five clocks with 6 MHz first, while the lower revisions offer four.
        const QStringList five{"6 MHz", "4 MHz", "1 MHz", "250 kHz", "125 kHz"};
        const QStringList four{"4 MHz", "1 MHz", "250 kHz", "125 kHz"};
        // Example: with configuration 0x1C, revision 0x51 must select clock 0 and mode 3, and OK
        // then sends 01 65 DC and 01 64 04, leaving "6 MHz" in the panel.
        QTest::newRow("81, 0x1C") << 0x51 << 0x1C << five << 0 << 3
                                  << QStringList{"01 65 DC", "01 64 04"} << "6 MHz";
        QTest::newRow("81, 0x14") << 0x51 << 0x14 << five << 0 << 1
                                  << QStringList{"01 65 D4", "01 64 04"} << "6 MHz";
        QTest::newRow("81, 0x03") << 0x51 << 0x03 << five << 4 << 0
                                  << QStringList{"01 65 D0", "01 64 03"} << "125 KHz";
        // The same configuration byte is read against a shorter list on revision 0x50: index 2 of
        // the four clocks is "250 kHz".
        QTest::newRow("80, 0x06") << 0x50 << 0x06 << four << 2 << 1
                                  << QStringList{"01 65 D4", "01 64 02"} << "250 KHz";
        QTest::newRow("25, 0x09") << 0x19 << 0x09 << four << 1 << 2
                                  << QStringList{"01 65 D8", "01 64 01"} << "1 MHz";
        // Outside the table: no clock selected; OK sets the mode alone, ClockPanel stays.
        QTest::newRow("81, 0x11") << 0x51 << 0x11 << five << -1 << 0 << QStringList{"01 65 D0"}
                                  << "";
    }
    void dialogReadsTheConfigurationByRevision() {
        QFETCH(int, revision);
        QFETCH(int, configuration);
        QFETCH(QStringList, clocks);
        QFETCH(int, clock);
        QFETCH(int, mode);
        QFETCH(QStringList, okFrames);
        QFETCH(QString, clockPanel);
        ParduneBench bench;
        bench.addAdapter(static_cast<std::uint8_t>(revision));
        // The override sets the byte the firmware reports, so the dialog's initial selections come
        // from it and not from the firmware's own default.
        bench.firmware().overrideSpiConfiguration(static_cast<std::uint8_t>(configuration));
        bench.start();
        // Kept so that a configuration outside the table can prove ClockPanel is left as it was.
        const QString clockBefore = bench.panel(TfrmMain::ClockPanel);
        bench.frames();
        TfrmConfig* dialog = open(bench);
        QVERIFY(dialog);
        // Opening the dialog sends exactly one frame, the 01 66 query.
        QCOMPARE(hexFrames(bench.frames()), QStringList{"01 66"});
        QCOMPARE(dialog->windowTitle(), QStringLiteral("SPI Configuration"));
        // The dialog is modeless and lacks a close box, so only its OK and Cancel buttons close
        // it.
        QVERIFY(!dialog->isModal());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog->rdgFrequency->items(), clocks);
        QCOMPARE(dialog->rdgFrequency->itemIndex(), clock);
        QCOMPARE(dialog->grbSPI_Mode->itemIndex(), mode);
        dialog->btnOK->click();
        // The dialog is deleted later, not at the click, so flushDeletes() must run before
        // frmConfig can read null.
        flushDeletes();
        QCOMPARE(hexFrames(bench.frames()), okFrames);
        QVERIFY(!frmConfig);
        // An empty expected text means ClockPanel must be unchanged. Otherwise the panel shows the
        // clock text in blue.
        QCOMPARE(bench.panel(TfrmMain::ClockPanel),
                 clockPanel.isEmpty() ? clockBefore : html("clBlue", clockPanel.toUtf8()));
        // ModePanel always follows the chosen mode index; mode 3, for example, shows "MODE 3" in
        // blue.
        QCOMPARE(bench.panel(TfrmMain::ModePanel),
                 html("clBlue", QStringLiteral("MODE %1").arg(mode).toUtf8()));
    }

    // Choices made by hand reach the adapter on OK as a clock frame and then a mode frame, update
    // both panels and are read back on the next opening.
    void userChoicesAreSent() {
        ParduneBench bench;
        bench.addAdapter(0x51);
        bench.start();
        bench.frames();
        TfrmConfig* dialog = open(bench);
        // Drops the 01 66 query of the opening, so only the frames of OK are compared.
        bench.frames();
        // Index 3 in the five-clock list of revision 0x51.
        dialog->rdgFrequency->click(3); // "250 kHz"
        dialog->grbSPI_Mode->click(2);
        QVERIFY(dialog->grbSPI_Mode->item(2)->isChecked());
        dialog->btnOK->click();
        flushDeletes();
        QCOMPARE(hexFrames(bench.frames()), (QStringList{"01 65 D8", "01 64 02"}));
        // The firmware's reported configuration after both frames, checked against its own value
        // rather than through the dialog.
        QCOMPARE(bench.firmware().spiConfiguration(), 0x0A);
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clBlue", "250 KHz"));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clBlue", "MODE 2"));
        // The next opening reads the adapter again and shows what was set.
        dialog = open(bench);
        // The reopened dialog selects from a fresh read of the adapter, not from state kept by the
        // closed one.
        QCOMPARE(dialog->rdgFrequency->itemIndex(), 3);
        QCOMPARE(dialog->grbSPI_Mode->itemIndex(), 2);
        // Cancel closes without sending. flushDeletes() completes the deletion so the next test
        // starts with no dialog.
        dialog->btnCancel->click();
        flushDeletes();
    }

    // The mode group shows four html items, each displayed by its own QLabel, so their markup
    // renders rather than showing as plain text.
    void modeItemsAreTheFourHtmlTexts() {
        ParduneBench bench;
        bench.start();
        TfrmConfig* dialog = open(bench);
        // modeItems() is the shared source of the texts, and the group must offer exactly that
        // list.
        QCOMPARE(dialog->grbSPI_Mode->items(), modeItems());
        QCOMPARE(modeItems()[0], QStringLiteral("<B>Mode 0:</B> SCLK is low when idle.<BR>Data is "
                                                "sampled on the rising edge of the clock and "
                                                "changes on the falling edge. "));
        // Exactly four labels, one per mode.
        const QList<QLabel*> labels = dialog->grbSPI_Mode->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 4);
        dialog->btnCancel->click();
        flushDeletes();
    }

    // A changed selection followed by Cancel sends nothing and leaves both panels; a close request
    // and the Escape key must both leave the dialog open.
    void cancelSendsNothingAndOnlyTheButtonsClose() {
        ParduneBench bench;
        bench.addAdapter(0x51);
        bench.start();
        const QString clock = bench.panel(TfrmMain::ClockPanel);
        const QString mode = bench.panel(TfrmMain::ModePanel);
        TfrmConfig* dialog = open(bench);
        bench.frames();
        // A changed choice gives Cancel something it must discard.
        dialog->rdgFrequency->click(1);
        // Neither the close request nor Escape closes it.
        QVERIFY(!dialog->close());
        // Escape is tried as well, because a plain dialog would reject and close on it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(frmConfig);
        dialog->btnCancel->click();
        flushDeletes();
        QVERIFY(!frmConfig);
        // The clock clicked before Cancel never went out.
        QVERIFY(bench.frames().empty());
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), clock);
        QCOMPARE(bench.panel(TfrmMain::ModePanel), mode);
    }

    // Without an adapter the dialog shows the four-clock list with index 1 and mode 0. OK closes
    // it, shows one "No Hardware connected" message and leaves ClockPanel.
    void withoutAdapterTheDesignedListsShowAndOkOnlyFails() {
        ParduneBench bench;
        bench.start();
        TfrmConfig* dialog = open(bench);
        QCOMPARE(dialog->rdgFrequency->items(),
                 (QStringList{"4 MHz", "1 MHz", "250 kHz", "125 kHz"}));
        QCOMPARE(dialog->rdgFrequency->itemIndex(), 1);
        QCOMPARE(dialog->grbSPI_Mode->itemIndex(), 0);
        const QString clock = bench.panel(TfrmMain::ClockPanel);
        dialog->btnOK->click();
        flushDeletes();
        QVERIFY(!frmConfig);
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("No Hardware connected"));
        // One message only, so OK did not report a failure once per frame.
        QCOMPARE(bench.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), clock);
        // ModePanel stays at its gray start text because nothing was set.
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clGray", "MODE 0"));
    }

    // An empty reply to the configuration query leaves the same default lists as having no
    // adapter, even though the adapter reports 0x1C.
    void emptyConfigurationReplyKeepsTheDesignedLists() {
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        bench.firmware().overrideSpiConfiguration(0x1C);
        bench.start();
        // Injected after start, so the fault meets the dialog's query and not the start-up
        // exchanges.
        bench.kit.injectFault(id, Fault::EmptyIn);
        TfrmConfig* dialog = open(bench);
        QCOMPARE(dialog->rdgFrequency->items(),
                 (QStringList{"4 MHz", "1 MHz", "250 kHz", "125 kHz"}));
        QCOMPARE(dialog->rdgFrequency->itemIndex(), 1);
        QCOMPARE(dialog->grbSPI_Mode->itemIndex(), 0);
        dialog->btnCancel->click();
        flushDeletes();
    }

    void aboutBoxWithoutAdapter() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        // The handler stands in for the user. It checks the title, the firmware label and the
        // version line, then clicks OK and returns the dialog's result.
        bench.dialogs.dialogHandlers.push_back([](QDialog* dialog) {
            auto* about = qobject_cast<TAboutBox*>(dialog);
            if (!about || about->windowTitle() != QStringLiteral("About Pardune Caldrin"))
                return -1;
            if (about->lblFirmware->text() != QStringLiteral("Firmware Version:") ||
                !about->Version->text().startsWith(QStringLiteral("Software Version:  ")))
                return -2;
            about->btnOK->click();
            return about->btnOK->objectName() == "btnSendOne" ? about->result() : -3;
        });
        frame.AboutItem->trigger();
        // Without an adapter the About box sends no query.
        QVERIFY(bench.frames().empty());
        QCOMPARE(bench.dialogs.dialogsShown.size(), std::size_t{1});
        // AboutBox reads null again once the box has closed.
        QVERIFY(!AboutBox);
    }

    void aboutBoxShowsTheFirmwareRevision_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("line");
        // Each revision byte is paired with the line expected for it: 0x4A shows as "4.10" and
        // 0x51 as "5.1".
        QTest::newRow("0x4A") << 0x4A << "Firmware Revision: 4.10";
        QTest::newRow("0x51") << 0x51 << "Firmware Revision: 5.1";
    }
    void aboutBoxShowsTheFirmwareRevision() {
        QFETCH(int, revision);
        QFETCH(QString, line);
        ParduneBench bench;
        bench.addAdapter(static_cast<std::uint8_t>(revision));
        TfrmMain& frame = bench.start();
        bench.frames();
        QString shown;
        bench.dialogs.dialogHandlers.push_back([&shown](QDialog* dialog) {
            // Only the label is read. Returning Accepted ends the modal call without any click.
            shown = qobject_cast<TAboutBox*>(dialog)->lblFirmware->text();
            return int{QDialog::Accepted};
        });
        frame.AboutItem->trigger();
        QCOMPARE(shown, line);
        // The About box sends one 01 F0 query and nothing else.
        QCOMPARE(hexFrames(bench.frames()), QStringList{"01 F0"});
    }

    // An empty reply to the query leaves the label at its design text with no revision appended.
    void aboutBoxIgnoresAnEmptyRevisionReply() {
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        TfrmMain& frame = bench.start();
        bench.kit.injectFault(id, Fault::EmptyIn);
        QString shown;
        bench.dialogs.dialogHandlers.push_back([&shown](QDialog* dialog) {
            shown = qobject_cast<TAboutBox*>(dialog)->lblFirmware->text();
            return int{QDialog::Accepted};
        });
        frame.AboutItem->trigger();
        QCOMPARE(shown, QStringLiteral("Firmware Version:"));
    }
};

QTEST_MAIN(ParduneDialogsTest)
#include "dialogs_test.moc"
