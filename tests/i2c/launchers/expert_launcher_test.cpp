// Device > "Universal Modes" > "Expert Mode" in Kelmora's frame window, and a page of eight
// messages sent with Send All (EXPERT_SCREENSHOT=FILE saves a picture of the frame).

#include "emulator/SerialMemory.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "tools/MessageEditor.h"
#include "tools/MessageGrid.h"
#include "tools/Sequence.h"
#include "tools/Universal_III.h"
#include "ui/frame/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kelmora;

class ExpertLauncherTest : public QObject {
    Q_OBJECT
private slots:
    void expertModeOpensOnceAndSendsAPage();
};

void ExpertLauncherTest::expertModeOpensOnceAndSendsAPage() {
    // The virtual clock is the program clock for the whole test and is unset only after the frame
    // has been deleted.
    VirtualClock clock;
    setProgramClock(&clock);
    // Scripted dialogs answer the file dialog: the path pushed into files before mnuOpenClick is
    // what the open dialog returns.
    ScopedScriptedDialogs dialogs;
    SimulatedKit kit(clock);
    const int adapter = kit.addAdapter({});
    // A 256-byte RAM at 7-bit address 0x50, which the messages reach as A0 for writes and A1 for
    // reads.
    SerialMemory& ram = kit.adapter(adapter).i2c().add(
        0x50, std::make_unique<SerialMemory>(*findMemoryType("RAM256"), clock));
    // The first sixteen bytes hold 0x10 times their index (0x00, 0x10, … 0xF0); every later byte
    // equals its own index, so data read from 0x20 onward matches its addresses.
    for (int i = 0; i < 256; ++i)
        ram.contents()[std::size_t(i)] = std::uint8_t(i < 16 ? 0x10 * i : i);
    auto* frame = new TfrmMain(&kit);
    installToolLaunchers(*frame);
    frame->resize(1280, 760);
    QVERIFY(frame->showAndStart());

    QAction* item = frame->mnuUniversalModes->findChild<QAction*>("mnuExpert");
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Expert Mode"));
    QVERIFY(!frame->mnuClose->isEnabled());
    // The first click opens the window; the second reuses it, so frmMessage and the window count
    // stay the same.
    item->trigger();
    QPointer<TfrmMessage> first = frmMessage;
    QVERIFY(first);
    QVERIFY(frame->mnuClose->isEnabled());
    item->trigger();
    QCOMPARE(frmMessage.data(), first.data());
    QCOMPARE(frame->deviceWindowCount(), 1);
    // The window's File and Edit menus stand in the frame's menu bar while it is active.
    QStringList titles;
    for (QAction* menu : frame->menuBar()->actions())
        titles << menu->text();
    QVERIFY2(titles.contains("&Edit"), qPrintable(titles.join('|')));
    QVERIFY(frame->menuBar()->actions().contains(first->mnuFile->menuAction()));

    // After the window was closed the item opens a fresh one.
    first->mnuCloseClick();
    // The zero wait lets queued events run before deferred deletions are flushed, after which the
    // QPointer first reads null.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(!frame->mnuClose->isEnabled());
    item->trigger();
    QVERIFY(frmMessage);
    TfrmMessage& w = *frmMessage;

    // A page of eight messages from a file, sent with Send All.
    QTemporaryDir dir;
    const QString path = dir.filePath("eight.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Eight messages between a header line and a sequence line. The bytes AA,55 written at 0x20
    // are read back through a pointer write without STOP followed by a repeated START.
    file.write("Expert Mode Data File\r\n"
               "A0,Write,Yes,0,00,Comments: pointer to 00\r\n"
               "A0,Read,Yes,10,FF,FF,FF,FF,Comments: read four bytes\r\n"
               "A0,Write,Yes,5,20,AA,55,Comments: two bytes at 20\r\n"
               "A0,Write,No,0,20,Comments: pointer, no STOP\r\n"
               "A1,Read,Yes,0,FF,FF,Comments: repeated START\r\n"
               "A0,Write,Yes,0,30,01,02,03,04,05,06,07,08\r\n"
               "A0,Read,No,1,FF,FF,FF,FF,FF,FF,FF,FF,Comments: eight bytes\r\n"
               "A0,Write,Yes,0,40,C3,Comments: last one\r\n"
               "Sequence:01,02,04,05\r\n");
    file.close();
    dialogs.files.push_back({path});
    w.mnuOpenClick();
    QCOMPARE(w.windowTitle(), QString("eight.txt"));
    QCOMPARE(w.RowCount(), 9);
    w.btnSendAll->click();
    QCOMPARE(w.lblSending->text(), QString("Done"));
    const MessageGridModel& grid = w.grid();
    // Grid rows follow file order from 1: row 2 reads four bytes from pointer 00, giving
    // 00,10,20,30. Row 7 reads eight bytes after row 6 wrote eight at 0x30, so the pointer stands
    // at 0x38 and the values equal their addresses, 0x38 to 0x3F.
    QCOMPARE(grid.cell(MessageGridModel::ColData, 2), QString("00,10,20,30"));
    QCOMPARE(grid.cell(MessageGridModel::ColData, 5), QString("AA,55"));
    QCOMPARE(grid.cell(MessageGridModel::ColData, 7), QString("38,39,3A,3B,3C,3D,3E,3F"));
    // The last frame sent ends with the final message: address A0, pointer 0x40 and the byte C3.
    QCOMPARE(kit.frameLog().outFrames().back(),
             (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x02, 0xA0, 0x40, 0xC3}));
    QCOMPARE(frame->pnlStatusBar->panelText(0),
             QString("<P align=\"center\"><FONT color=\"clGreen\">Transmission successful</FONT>"));
    w.setCurrentRow(5);
    w.grdDataClick();

    // The Edit menu's shortcuts reach the page from the grid: Ctrl+C copies the row.
    QApplication::setActiveWindow(frame);
    w.grdData->setFocus();
    QTest::keyClick(w.grdData, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w.CopyRow, grid.texts(5));
    // Runs only when EXPERT_SCREENSHOT is set. The editor pictures are named by replacing ".png"
    // in that path, so a path without it gives all three saves one name.
    const QString shot = qEnvironmentVariable("EXPERT_SCREENSHOT");
    if (!shot.isEmpty()) {
        QVERIFY(frame->grab().save(shot));
        // The two editors beside it.
        w.setCurrentRow(3);
        w.grdDataDblClick();
        w.edtSequenceDblClick();
        QVERIFY(frmEditor && frmSequenceEditor);
        QVERIFY(frmEditor->grab().save(QString(shot).replace(".png", "-editor.png")));
        QVERIFY(frmSequenceEditor->grab().save(QString(shot).replace(".png", "-sequence.png")));
    }

    w.ExpertModified = false;
    delete frame;
    setProgramClock(nullptr);
}

QTEST_MAIN(ExpertLauncherTest)
#include "expert_launcher_test.moc"
