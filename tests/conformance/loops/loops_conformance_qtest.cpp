// Every loop of both programs (polling, cyclic reads, send loops), found from the catalogs and
// the windows' own controls: a window's loops are its BusLoop children, each started by its
// control. For each one:
// - started on the entry's adapter, another adapter chosen in the Options menu, or the adapter
//   unplugged: no frame after the change, to any adapter; the loop has stopped and the frame
//   shows "Hardware Not Detected";
// - a transaction of the window held open (its reply lost, its message box answered only after
//   the loops were given their ticks): no frame until the box is answered; the loop goes on
//   afterwards;
// - every timer of every window that reaches the link is a loop's: a window with no loop running,
//   left alone while its events run for seconds of Qt's and the adapters' time, sends nothing,
//   once opened and again once its buttons were pressed, whatever keeps its timer (a QTimer with or
//   without a parent, a timer of the window's own, a delayed or posted call); and a QTimer of the
//   window (no BusLoop's), made to fire, sends nothing.

#include "LoopDrive.h"

#include "support/CatalogWindows.h"
#include "support/QtClock.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace conformance;

namespace {

// A button of the window whose transaction can be held open: the entry's first read button, or
// the expert mode's Send Message.
QAbstractButton* transactionButton(QWidget& window, const CatalogWindow& entry) {
    const QString name = entry.read.isEmpty() ? QStringLiteral("btnSendOne") : entry.read.front();
    return window.findChild<QAbstractButton*>(name);
}

// The entry's window with the work its loops need.
struct LoopWindow : OpenedWindow {
    LoopWindow(const QString& program, int index) : OpenedWindow(program, index) {
        giveWork();
        if (window)
            loops = loopsOf(*window);
    }
    QList<BusLoop*> loops;
};

// The items of the windows that have a loop, by program.
using LoopItems = QMap<QString, QStringList>;

LoopItems loopItems() {
    LoopItems items;
    for (const QString& program : catalogPrograms()) {
        const std::size_t count = catalogWindows(program)->windows().size();
        for (std::size_t i = 0; i < count; ++i)
            if (const LoopWindow open(program, int(i)); !open.loops.isEmpty())
                items[program] << open.entry.item;
    }
    return items;
}

enum class Change { OtherAdapter, Unplug };

// How long a window is left alone: a few periods of a chip read every second.
constexpr int IdleSeconds = 5;

} // namespace

class LoopsConformanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopsEndWithTheirAdapter_data();
    void loopsEndWithTheirAdapter();
    void noTickWhileATransactionIsOpen_data();
    void noTickWhileATransactionIsOpen();
    void everyTimerThatReachesTheLinkIsALoops_data() { addCatalogRows(); }
    void everyTimerThatReachesTheLinkIsALoops();

private:
    QTemporaryDir settings_;
    LoopItems items_;
    bool hasLoop(const CatalogWindow& entry) const {
        return items_.value(entry.program).contains(entry.item);
    }
};

void LoopsConformanceTest::initTestCase() {
    isolateSettings(settings_);
    // The time the event loop reads is the test's: a timer falls due when the test says so.
    QElapsedTimer elapsed;
    elapsed.start();
    qtclock::advance(std::chrono::seconds(60));
    QVERIFY2(elapsed.elapsed() >= 60'000, "Qt's clock does not move with the test's");
    items_ = loopItems();
    for (const QString& program : catalogPrograms())
        QVERIFY2(!items_.value(program).isEmpty(), qPrintable(program + ": no window with a loop"));
}

void LoopsConformanceTest::loopsEndWithTheirAdapter_data() {
    addCatalogRows<Change>(
        [this](const CatalogWindow& entry) { return hasLoop(entry); }, "change",
        {{"other adapter", Change::OtherAdapter}, {"unplugged", Change::Unplug}});
}

void LoopsConformanceTest::loopsEndWithTheirAdapter() {
    QFETCH(QString, program);
    QFETCH(int, index);
    QFETCH(Change, change);
    const int loopCount = int(LoopWindow(program, index).loops.size());
    for (int l = 0; l < loopCount; ++l) {
        LoopWindow open(program, index);
        QVERIFY2(open.window, open.name().constData());
        BusLoop* loop = open.loops.value(l);
        QVERIFY(loop);
        CatalogWindows& rig = *open.rig;
        const int adapter = open.entry.adapter;
        checkEndsWithTheAdapter(
            *open.window, loop, rig.kit(),
            [&] {
                if (change == Change::OtherAdapter) {
                    QVERIFY(rig.chooseAdapter((adapter + 1) % rig.kit().adapterCount()));
                } else {
                    rig.unplug(adapter);
                }
            },
            [&] { return rig.status(); }, rig.statusText(Status::HardwareNotDetected));
    }
}

void LoopsConformanceTest::noTickWhileATransactionIsOpen_data() {
    addCatalogRows([this](const CatalogWindow& entry) { return hasLoop(entry); });
}

void LoopsConformanceTest::noTickWhileATransactionIsOpen() {
    QFETCH(QString, program);
    QFETCH(int, index);
    LoopWindow open(program, index);
    QVERIFY2(open.window, open.name().constData());
    QAbstractButton* held = transactionButton(*open.window, open.entry);
    QVERIFY2(held, open.name().constData());
    for (BusLoop* loop : open.loops)
        checkNoStepWhileHeld(*open.window, loop, open.rig->kit(), open.entry.adapter, held,
                             open.rig->dialogs());
}

void LoopsConformanceTest::everyTimerThatReachesTheLinkIsALoops() {
    QFETCH(QString, program);
    QFETCH(int, index);
    LoopWindow open(program, index);
    QVERIFY2(open.window, open.name().constData());
    // Left alone with no loop running, as opened and once every button was pressed (so that a
    // timer the window starts on demand runs too): nothing goes out.
    const auto leftAlone = [&](const char* when) {
        stopLoops(*open.window, *open.rig);
        const int sent = idleTransfers(*open.rig, IdleSeconds);
        return sent == 0 ? QByteArray()
                         : windowName(open.window) + " (" + open.name() + ") sent " +
                               QByteArray::number(sent) + " transfers in " +
                               QByteArray::number(IdleSeconds) + " s left alone " + when +
                               " with no loop running";
    };
    const QByteArray opened = leftAlone("once opened");
    QVERIFY2(opened.isEmpty(), opened.constData());
    pressEveryButton(*open.window, [&](QPushButton& button) {
        button.click();
        open.rig->settle();
    });
    if (!open.window)
        open.reopen();
    const QByteArray pressed = leftAlone("after its buttons were pressed");
    QVERIFY2(pressed.isEmpty(), pressed.constData());
    if (!open.window)
        open.reopen();
    for (const QPointer<QTimer> timer : open.window->findChildren<QTimer*>()) {
        if (!timer || qobject_cast<BusLoop*>(timer->parent()))
            continue; // a timer loop's own: the checks above drive it
        const QByteArray name = windowName(open.window) + '/' +
                                (timer->objectName().isEmpty() ? QByteArray("an unnamed QTimer")
                                                               : timer->objectName().toUtf8()) +
                                " (" + open.name() + ')';
        const bool wasActive = timer->isActive();
        timer->start();
        open.forget();
        // What its timeout does at once (a running loop's ticks wait for the events).
        QVERIFY2(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection), name);
        QVERIFY2(busTransfers(open.rig->kit()) == 0,
                 (name + " reaches the link outside the loop block").constData());
        if (timer && !wasActive)
            timer->stop();
        QCoreApplication::processEvents();
        if (!open.window)
            break;
    }
}

QTEST_MAIN(LoopsConformanceTest)
#include "loops_conformance_qtest.moc"
