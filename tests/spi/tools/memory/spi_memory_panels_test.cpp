// Pardune's grid memory windows as they are laid out: the three navigation panels with the
// controls each holds, "Device Size:" with its colon, and which fill edits are completed when the
// focus leaves them.

#include "SpiMemRig.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBox>

using namespace pardune;

namespace {

// The navigation panel (its caption) that holds `control`.
QString panelOf(QToolBox* panels, const QWidget* control) {
    for (int i = 0; i < panels->count(); ++i)
        if (panels->widget(i)->isAncestorOf(control))
            return panels->itemText(i);
    return {};
}

QStringList labels(const QWidget* window) {
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

void activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class SpiMemoryPanelsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void threeNavigationPanels();
    void fillEditsCompletedOnLeaving();
};

// Every grid window shows "Read and Write", "Edit" and "Device Setup", one at a time, with the
// controls of each; "Device Size:" names the size.
void SpiMemoryPanelsTest::threeNavigationPanels() {
    const struct {
        const char* launcher;
        const char* model;
        bool copy;
        bool bulkErase;
    } windows[] = {
        {"mnu1K", "25LC010A", true, false},
        {"mnu4K", "25LC040A", true, false},
        {"mnu8Kx8", "25LC640", true, false},
        {"mnu128k", "25LC1024", false, true},
    };
    const char* const readAndWrite[] = {"lblWordAddress", "btnReadOne", "btnRead",
                                        "btnWriteOne",    "btnWrite",   "btnVerify"};
    const char* const edit[] = {"lblWordAddress2", "edtFrom", "edtTo", "edtPreset"};
    const char* const setup[] = {"lblDeviceSize",  "cmbPageSize",  "spnCycleTime", "edtWREN",
                                 "edtWRDI",        "edtRDSR",      "edtWRSR",      "edtReadOpCode",
                                 "edtWriteOpCode", "btnWriteWREN", "btnReadRDSR"};
    for (const auto& w : windows) {
        SpiMemRig rig(w.model);
        auto* window = rig.open(w.launcher);
        auto* panels = SpiMemRig::child<QToolBox>(window, "tbxPanels");
        QCOMPARE(panels->count(), 3);
        QCOMPARE(panels->itemText(0), QStringLiteral("Read and Write"));
        QCOMPARE(panels->itemText(1), QStringLiteral("Edit"));
        QCOMPARE(panels->itemText(2), QStringLiteral("Device Setup"));
        QCOMPARE(panels->currentIndex(), 0);
        auto check = [&](const char* const* names, std::size_t count, const char* panel) {
            for (std::size_t i = 0; i < count; ++i)
                QVERIFY2(panelOf(panels, SpiMemRig::child<QWidget>(window, names[i])) ==
                             QLatin1String(panel),
                         qPrintable(QStringLiteral("%1 %2").arg(w.launcher, names[i])));
        };
        check(readAndWrite, std::size(readAndWrite), "Read and Write");
        check(edit, std::size(edit), "Edit");
        check(setup, std::size(setup), "Device Setup");
        if (w.copy)
            QCOMPARE(panelOf(panels, SpiMemRig::child<QWidget>(window, "edtCopyStart")),
                     QStringLiteral("Edit"));
        if (w.bulkErase)
            QCOMPARE(panelOf(panels, SpiMemRig::child<QWidget>(window, "btnWriteBE")),
                     QStringLiteral("Device Setup"));
        QVERIFY(labels(window).contains(QStringLiteral("Device Size:")));
        QVERIFY(!labels(window).contains(QStringLiteral("Device Size")));
        // One panel shows at a time: the bus buttons first, the opcodes on request.
        QVERIFY(window->btnRead->isVisible());
        QVERIFY(!window->lblDeviceSize->isVisible());
        panels->setCurrentIndex(2);
        QVERIFY(window->lblDeviceSize->isVisible());
        QVERIFY(!window->btnRead->isVisible());
        // Both address labels follow the grid.
        window->stgMemory()->setCurrentIndex(window->stgMemory()->model()->index(2, 4));
        emit window->stgMemory()->clicked(window->stgMemory()->currentIndex());
        QCOMPARE(SpiMemRig::child<QLabel>(window, "lblWordAddress2")->text(),
                 window->lblWordAddress->text());
    }
}

// The small window completes its three fill edits when they are left ("7" becomes "07"); the 1 KB
// to 1 MB windows have no exit handler for them: "Fill with" keeps "7" as typed.
void SpiMemoryPanelsTest::fillEditsCompletedOnLeaving() {
    const struct {
        const char* launcher;
        const char* model;
        const char* edit;
        const char* completed;
    } cases[] = {
        {"mnu1K", "25LC010A", "edtPreset", "07"}, {"mnu1K", "25LC010A", "edtTo", "07"},
        {"mnu4K", "25LC040A", "edtPreset", "07"}, {"mnu8K", "25LC080", "edtPreset", "7"},
        {"mnu8Kx8", "25LC640", "edtPreset", "7"}, {"mnu128k", "25LC1024", "edtPreset", "7"},
        {"mnu128k", "25LC1024", "edtTo", "7"},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1 %2").arg(c.launcher, c.edit);
        SpiMemRig rig(c.model);
        auto* window = rig.open(c.launcher);
        activate(rig.frame);
        SpiMemRig::child<QToolBox>(window, "tbxPanels")->setCurrentIndex(1);
        auto* edit = SpiMemRig::child<QLineEdit>(window, c.edit);
        edit->setFocus(Qt::MouseFocusReason);
        QVERIFY2(edit->hasFocus(), qPrintable(name));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY2(!edit->hasFocus() && window->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(name));
        QVERIFY2(edit->text() == QLatin1String(c.completed),
                 qPrintable(name + ": " + edit->text()));
        QVERIFY2(rig.dialogs.messages.empty(), qPrintable(name));
    }
}

QTEST_MAIN(SpiMemoryPanelsTest)
#include "spi_memory_panels_test.moc"
