// The bit-rate dialog: dividers from a typed frequency, the frequency from the dividers, the
// change handlers that act only on the user's own input, and OK.

#include "support/KelmoraBench.h"

#include "shell/Bitrate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace kelmora;

namespace {
// Drives the bit-rate dialog through a test bench the way a user would. It checks both the
// dialog's controls and the main frame's I2CFrequency, I2SCLH and I2SCLL. Focus events are sent by
// hand because the dialog's change handlers react only while a control holds focus, so the helpers
// wrap each edit in a focus-in and focus-out pair. The dialog lives in the global frmBitrate
// pointer, so each test that opens it also deletes it or lets it delete itself.
void focus(QWidget* control, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &event);
}

// Types `text` into the frequency edit the way a user does: focus, select all, keys, leave.
void typeFrequency(TfrmBitrate& dialog, const QString& text) {
    // Ctrl+A selects the whole text first, so the typed keys replace the old value instead of
    // being added to it.
    focus(dialog.edtFrequency, true);
    QTest::keyClick(dialog.edtFrequency, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.edtFrequency, text);
    focus(dialog.edtFrequency, false);
}

// setValue alone would not reach the frame; the focus pair around it makes the change count as the
// user's own.
void setDivider(QSpinBox* spin, int value) {
    focus(spin, true);
    spin->setValue(value);
    focus(spin, false);
}
} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearKelmoraSettings(); }

    // An exact half goes to the even neighbour: 8000/128 = 62.5 gives 62, 7/2 = 3.5 gives 4 and
    // 8000/16000 = 0.5 gives 0. Other fractions round to the nearest value, so 8000/300 = 26.67
    // gives 27.
    void roundingHalvesToTheEvenNeighbour() {
        const struct {
            int numerator, denominator, rounded;
        } cases[] = {{8000, 128, 62},  {8000, 80, 100}, {8000, 640, 12}, {8000, 300, 27},
                     {8000, 510, 16},  {8000, 3, 2667}, {5, 2, 2},       {7, 2, 4},
                     {8000, 16000, 0}, {8000, 6, 1333}};
        for (const auto& c : cases)
            QCOMPARE(divideRoundHalfEven(c.numerator, c.denominator), c.rounded);
    }

    void dialogStartsFromTheFrameValues() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        // The frame values are set before the action fires, so the dialog must read them when it
        // opens. 296 with 13 and 14 is also what typing 300 produces below.
        frame.I2CFrequency = 296;
        frame.I2SCLH = 13;
        frame.I2SCLL = 14;
        frame.BitRate->trigger();
        QVERIFY(frmBitrate);
        QCOMPARE(frmBitrate->windowTitle(), QStringLiteral("I\u00b2C Frequency"));
        QVERIFY(frmBitrate->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!frmBitrate->isModal());
        QCOMPARE(frmBitrate->edtFrequency->value(), 296);
        QCOMPARE(frmBitrate->spnSCLh->value(), 13);
        QCOMPARE(frmBitrate->spnSCLl->value(), 14);
        QCOMPARE(frmBitrate->edtFrequency->minimum(), 1);
        QCOMPARE(frmBitrate->edtFrequency->maximum(), 1000);
        QCOMPARE(frmBitrate->spnSCLh->minimum(), 3);
        QCOMPARE(frmBitrate->spnSCLh->maximum(), 255);
        // The spin boxes' own text cannot be typed into, so a divider changes only through the
        // spin box itself.
        QVERIFY(frmBitrate->spnSCLh->findChild<QLineEdit*>()->isReadOnly());
        // 15.7 agrees with 8000/(255+255) = 15.69, the same ratio the divider rows below follow,
        // with both dividers at their 255 maximum.
        QCOMPARE(frmBitrate->lblNote->text(), QStringLiteral("Note: minimum frequency = 15.7 kHz"));
        // A second click shows the same dialog.
        QPointer<TfrmBitrate> first = frmBitrate;
        // A second action must bring up the existing dialog rather than build another, so the
        // guarded pointer still equals the first one.
        frame.ICFrequency1->trigger();
        QCOMPARE(frmBitrate, first);
        // frmBitrate is global and is not cleared with the bench, so the test deletes the dialog
        // itself.
        delete frmBitrate.data();
    }

    void typedFrequencyGivesTheDividers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("frequency");
        // The rows fit a divider sum of 8000/typed, rounded half to even and split as evenly as
        // possible. For example, 300 gives 26.67, so 27, split 13 and 14; 128 gives 62.5, so 62,
        // split 31 and 31. The stored frequency can differ from the typed text, as 300 becomes
        // 296.
        QTest::newRow("400") << "400" << 10 << 10 << 400;
        QTest::newRow("300") << "300" << 13 << 14 << 296;
        QTest::newRow("1000") << "1000" << 4 << 4 << 1000;
        QTest::newRow("16") << "16" << 250 << 250 << 16;
        QTest::newRow("128") << "128" << 31 << 31 << 129;
        QTest::newRow("640") << "640" << 6 << 6 << 666;
        // Typing 15 changes nothing: the frame keeps the 40, 40 and 100 kHz it starts with, the
        // same values valuesSetFromCodeDoNotEcho expects.
        QTest::newRow("15 changes nothing") << "15" << 40 << 40 << 100;
    }
    void typedFrequencyGivesTheDividers() {
        QFETCH(QString, typed);
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(int, frequency);
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.BitRateClick();
        typeFrequency(*frmBitrate, typed);
        QCOMPARE(int(frame.I2SCLH), high);
        QCOMPARE(int(frame.I2SCLL), low);
        QCOMPARE(frame.I2CFrequency, frequency);
        QCOMPARE(frmBitrate->spnSCLh->value(), high);
        QCOMPARE(frmBitrate->spnSCLl->value(), low);
        QCOMPARE(frmBitrate->edtFrequency->text(), typed); // keeps what the user typed
        QVERIFY(bench.dialogs.messages.empty());           // nothing was sent yet
        delete frmBitrate.data();
    }

    void dividersGiveTheFrequency_data() {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("frequency");
        // These rows fit 8000/(high+low) rounded half to even: 40+40 gives 100, 255+255 gives
        // 15.69 so 16, and 64+64 gives 62.5 so 62.
        QTest::newRow("40 40") << 40 << 40 << 100;
        QTest::newRow("255 255") << 255 << 255 << 16;
        QTest::newRow("64 64") << 64 << 64 << 62;
    }
    void dividersGiveTheFrequency() {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(int, frequency);
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        // The starting values differ from every row, so a missed update would show up as 10 or 400
        // in the comparisons.
        frame.I2SCLH = 10;
        frame.I2SCLL = 10;
        frame.I2CFrequency = 400;
        frame.BitRateClick();
        // Both dividers are set before anything is checked, so the frequency after the first
        // change alone is never looked at.
        setDivider(frmBitrate->spnSCLh, high);
        setDivider(frmBitrate->spnSCLl, low);
        QCOMPARE(frmBitrate->edtFrequency->value(), frequency);
        QCOMPARE(frame.I2CFrequency, frequency);
        QCOMPARE(int(frame.I2SCLH), high);
        QCOMPARE(int(frame.I2SCLL), low);
        delete frmBitrate.data();
    }

    void valuesSetFromCodeDoNotEcho() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.BitRateClick();
        frmBitrate->spnSCLh->setValue(100); // no focus: no handler
        // The frequency is also set from code, so neither the frame's frequency nor the other
        // divider follows it.
        frmBitrate->edtFrequency->setValue(400);
        // 40 and 100 are the frame's starting values; the two setValue calls above left them
        // unchanged.
        QCOMPARE(frame.I2SCLH, std::uint8_t(40));
        QCOMPARE(frame.I2CFrequency, 100);
        QCOMPARE(frmBitrate->spnSCLl->value(), 40);
        // After leaving a control its handler is detached again.
        setDivider(frmBitrate->spnSCLl, 60);
        QCOMPARE(frame.I2SCLL, std::uint8_t(60));
        // Without focus, 70 is ignored and the frame keeps the 60 from the focused change.
        frmBitrate->spnSCLl->setValue(70);
        QCOMPARE(frame.I2SCLL, std::uint8_t(60));
        delete frmBitrate.data();
    }

    void okSendsTheDividersAndShowsTheClock() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        // A double click on the clock panel opens the dialog.
        QTest::mouseDClick(frame.pnlStatusBar->panel(5), Qt::LeftButton);
        QVERIFY(frmBitrate);
        typeFrequency(*frmBitrate, "400");
        // The log is cleared after typing, so the comparison below sees only the frame sent by OK.
        bench.kit.frameLog().clear();
        frmBitrate->btnOK->click();
        // The last two bytes are the dividers 10 and 10 (0x0A) produced by typing 400.
        QCOMPARE(bench.outFrames(), (std::vector<Bytes>{{0x01, 0x90, 0x0A, 0x0A}}));
        QCOMPARE(bench.kit.adapter(id).firmware().sclHigh(), std::uint8_t(10));
        QCOMPARE(bench.panel(5), html("clBlue", "400 kHz"));
        // After OK the dialog is deleted later. Only once the pending deletes have run is the
        // guarded pointer null.
        flushDeletes();
        QVERIFY(frmBitrate.isNull());
        // The next opening starts from the current values.
        frame.BitRateClick();
        QCOMPARE(frmBitrate->edtFrequency->value(), 400);
        QCOMPARE(frmBitrate->spnSCLh->value(), 10);
        delete frmBitrate.data();
    }

    void okWithoutAdapterStillShowsTheClock() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.BitRateClick();
        typeFrequency(*frmBitrate, "128");
        frmBitrate->btnOK->click();
        // With no adapter, OK reports the missing hardware but still updates the clock panel, here
        // with the 129 kHz produced by typing 128.
        QCOMPARE(bench.dialogs.texts(), (QStringList{"No Hardware connected"}));
        QCOMPARE(bench.panel(5), html("clBlue", "129 kHz"));
        flushDeletes();
    }
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
