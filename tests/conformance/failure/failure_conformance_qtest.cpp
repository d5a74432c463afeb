// A failure is never shown as success: for every window of both programs' catalogs, every push
// button is pressed with the window's chip absent, with one reply lost and with a short reply
// (the simulator's faults on demand), and neither the status bar nor a message box may then say
// "Transmission successful", "SPI Transmission Complete" or "Verification Successful", unless a
// row of the exceptions table beside this suite gives the reason. A failing row names the window
// and the button.

#include "Exceptions.h"

#include "support/CatalogWindows.h"
#include "support/FirstExchange.h"
#include "ui/frame/BusLoop.h"

#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using conformance::Failure;

const QStringList successTexts{QStringLiteral("Transmission successful"),
                               QStringLiteral("SPI Transmission Complete"),
                               QStringLiteral("Verification Successful")};

bool excepted(const QString& program, const QString& window, const QString& control,
              Failure failure) {
    for (const conformance::SuccessException& row : conformance::successExceptions)
        if (program == QLatin1String(row.program) && window == QLatin1String(row.window) &&
            control == QLatin1String(row.control) && failure == row.failure)
            return true;
    return false;
}

void stopLoops(QWidget& window) {
    for (BusLoop* loop : window.findChildren<BusLoop*>())
        if (loop->running() && loop->control())
            loop->control()->click();
}

QString shownSuccess(CatalogWindows& rig, std::size_t messagesBefore) {
    const QString panel = rig.status();
    for (const QString& text : successTexts)
        if (panel.contains(text))
            return text;
    for (std::size_t i = messagesBefore; i < rig.dialogs().messages.size(); ++i)
        for (const QString& text : successTexts)
            if (rig.dialogs().messages[i].text.contains(text))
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
    void exceptionsNameButtonsOfTheCatalogs();

private:
    QTemporaryDir settings_;
};

void FailureConformanceTest::neverShownAsSuccess_data() {
    addCatalogRows<Failure>({}, "failure",
                            {{"chip absent", Failure::ChipAbsent},
                             {"reply lost", Failure::ReplyLost},
                             {"short reply", Failure::ShortReply}});
}

void FailureConformanceTest::neverShownAsSuccess() {
    QFETCH(Failure, failure);
    OPEN_CATALOG_ROW(open);
    open.giveWork();
    CatalogWindows& rig = *open.rig;
    const int adapter = open.entry.adapter;
    if (failure == Failure::ChipAbsent)
        rig.removeChips(adapter);

    QStringList buttons;
    for (QPushButton* button : open.window->findChildren<QPushButton*>())
        if (!button->objectName().isEmpty() && !buttons.contains(button->objectName()))
            buttons << button->objectName();
    const QString windowName = QString::fromUtf8(::windowName(open.window));
    QStringList shown;
    for (const QString& name : buttons) {
        if (!open.window) {
            QVERIFY2(open.reopen(), open.name().constData());
            open.giveWork();
        }
        auto* button = open.window->findChild<QPushButton*>(name);
        if (!button || !button->isEnabled())
            continue;
        rig.frame().pnlStatusBar->setPanelText(0, {});
        const std::size_t messagesBefore = rig.dialogs().messages.size();
        // After the last button's failure the link brings the adapter in step with an exchange
        // of its own; made first, the fault befalls the button's own reply.
        if (failure != Failure::ChipAbsent)
            firstExchange(rig.frame().link());
        if (failure == Failure::ReplyLost)
            rig.kit().injectFault(adapter, Fault::NoAnswer);
        else if (failure == Failure::ShortReply)
            rig.kit().injectFault(adapter, Fault::ShortIn);
        stopSendLoopsSoon(*open.window);
        button->click();
        QCoreApplication::processEvents();
        rig.kit().clearFaults(adapter);
        if (open.window)
            stopLoops(*open.window);
        const QString success = shownSuccess(rig, messagesBefore);
        if (!success.isEmpty() && !excepted(open.entry.program, windowName, name, failure))
            shown << QStringLiteral("%1 %2: \"%3\"").arg(windowName, name, success);
        rig.forgetWork();
    }
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral("; "))));
}

// Every row of the exceptions table names a button of a window of its program's catalog.
void FailureConformanceTest::exceptionsNameButtonsOfTheCatalogs() {
    QSet<QString> buttons; // "Pardune frmSmallEE btnRead"
    for (const QString& program : catalogPrograms()) {
        const std::size_t count = catalogWindows(program)->windows().size();
        for (std::size_t i = 0; i < count; ++i) {
            OpenedWindow open(program, int(i));
            QVERIFY2(open.window, open.name().constData());
            const QString window = QString::fromUtf8(::windowName(open.window));
            for (QPushButton* button : open.window->findChildren<QPushButton*>())
                buttons << program + ' ' + window + ' ' + button->objectName();
        }
    }
    for (const conformance::SuccessException& row : conformance::successExceptions) {
        const QString button = QStringLiteral("%1 %2 %3")
                                   .arg(QLatin1String(row.program), QLatin1String(row.window),
                                        QLatin1String(row.control));
        QVERIFY2(buttons.contains(button), qPrintable(button + ": no such button"));
    }
}

QTEST_MAIN(FailureConformanceTest)
#include "failure_conformance_qtest.moc"
