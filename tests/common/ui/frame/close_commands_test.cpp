// Close, Close All and Exit: one implementation behind the frame's File items, every device
// window's own File items and the window's close box. A table of window kind x command x answer
// to "Save changes?" gives what stays open, how often the question came, whether the window
// items stay enabled and whether the program keeps running.

#include "support/KelmoraBench.h"
#include "support/KelmoraLaunch.h"

#include "panels/expanders/PCA9670.h"
#include "panels/expanders/Pca9554.h"
#include "tools/MemoryWindow.h"
#include "tools/Universal_III.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace kelmora;

namespace {

// Kind is the window under test, Command is one of seven ways to close, and Answer is the reply
// scripted for the save question. Unmodified means the window has nothing to save.
enum class Kind { Memory, Expert, Panel };
enum class Command {
    OwnClose,
    OwnCloseAll,
    OwnExit,
    FrameClose,
    FrameCloseAll,
    FrameExit,
    CloseBox
};
enum class Answer { Unmodified, No, Cancel, YesSaved, YesSaveCancelled };

struct CommandRow {
    Command command;
    const char* name;
    bool closesEveryWindow; // Close All and Exit; the others close the one window
    // Set only for Exit, from either menu; the frame itself must then be gone.
    bool endsProgram;
};

// The "command" data column is an index into this table.
const CommandRow commandRows[] = {
    {Command::OwnClose, "window's File > Close", false, false},
    {Command::OwnCloseAll, "window's File > Close All", true, false},
    {Command::OwnExit, "window's File > Exit", true, true},
    {Command::FrameClose, "frame's File > Close", false, false},
    {Command::FrameCloseAll, "frame's File > Close All", true, false},
    {Command::FrameExit, "frame's File > Exit", true, true},
    {Command::CloseBox, "close box", false, false},
};

struct AnswerRow {
    Answer answer;
    const char* name;
    bool refused; // the window stays open and stops the command
};

const AnswerRow answerRows[] = {
    {Answer::Unmodified, "nothing to save", false},
    {Answer::No, "No", false},
    {Answer::Cancel, "Cancel", true},
    {Answer::YesSaved, "Yes, saved", false},
    {Answer::YesSaveCancelled, "Yes, save dialog cancelled", true},
};

// The final return covers values outside the three enumerators.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Memory:
        return "memory window";
    case Kind::Expert:
        return "expert window";
    case Kind::Panel:
        return "expander panel";
    }
    return "";
}

// Counts how many "Save changes?" dialogs have been shown.
int questions(const ScriptedDialogs& dialogs) {
    return int(dialogs.texts().count(QStringLiteral("Save changes?")));
}

} // namespace

class CloseCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    // Settings go to a temporary folder, so the tests neither read nor change real settings.
    void initTestCase() { isolateSettings(settingsFolder); }
    void closeCommands_data();
    void closeCommands();
};

void CloseCommandsTest::closeCommands_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    // 3 kinds × 7 commands × 5 answers, minus the panel rows skipped below, gives 35 + 35 + 4 = 74
    // rows.
    for (Kind kind : {Kind::Memory, Kind::Expert, Kind::Panel})
        for (int c = 0; c < int(std::size(commandRows)); ++c)
            for (int a = 0; a < int(std::size(answerRows)); ++a) {
                // A panel has nothing to save and no File menu of its own.
                if (kind == Kind::Panel && (answerRows[a].answer != Answer::Unmodified ||
                                            commandRows[c].command == Command::OwnClose ||
                                            commandRows[c].command == Command::OwnCloseAll ||
                                            commandRows[c].command == Command::OwnExit))
                    continue;
                QTest::addRow("%s; %s; %s", kindName(kind), commandRows[c].name, answerRows[a].name)
                    << int(kind) << c << a;
            }
}

void CloseCommandsTest::closeCommands() {
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(int, answer);
    const CommandRow& cmd = commandRows[command];
    const AnswerRow& ans = answerRows[answer];
    QTemporaryDir files;
    const QString saved = files.filePath(QStringLiteral("saved.bin"));

    KelmoraBench bench;
    bench.addAdapter("QV2000123456");
    TfrmMain& frame = bench.start();
    // A second window stays open after the single-window commands and is closed by Close All and
    // Exit, which shows whether a command acted on every window.
    QPointer<DeviceWindow> other = new TfrmPCA9554(&frame);
    other->showInFrame();
    frame.EnableMenus();
    QPointer<DeviceWindow> window;
    switch (static_cast<Kind>(kind)) {
    case Kind::Memory: {
        MemoryWindow* memory = launchMemoryWindow(frame, 256, true);
        // The modified flag is set only when the answer row expects the save question.
        memory->MemoryModified = ans.answer != Answer::Unmodified;
        window = memory;
        break;
    }
    case Kind::Expert: {
        TfrmMessage* expert = launchExpertMode(frame);
        expert->ExpertModified = ans.answer != Answer::Unmodified;
        window = expert;
        break;
    }
    case Kind::Panel:
        window = new TfrmPCA9670(&frame);
        window->showInFrame();
        break;
    }
    frame.EnableMenus();
    // The window is made active so that the frame's Close acts on it and not on the other window.
    frame.mdiArea()->setActiveSubWindow(window->subWindow());
    QCOMPARE(frame.activeDeviceWindow(), window.data());
    // Reads the flag back after the command; a panel always counts as unmodified.
    auto modified = [&] {
        if (auto* memory = qobject_cast<MemoryWindow*>(window.data()))
            return memory->MemoryModified;
        if (auto* expert = qobject_cast<TfrmMessage*>(window.data()))
            return expert->ExpertModified;
        return false;
    };

    switch (ans.answer) {
    case Answer::Unmodified:
        break;
    case Answer::No:
        bench.dialogs.answers.push_back(QMessageBox::No);
        break;
    case Answer::Cancel:
        bench.dialogs.answers.push_back(QMessageBox::Cancel);
        break;
    case Answer::YesSaved:
        bench.dialogs.answers.push_back(QMessageBox::Yes);
        // A Yes with a scripted file saves to saved.bin. YesSaveCancelled scripts no file, so its
        // save dialog is cancelled.
        bench.dialogs.files.push_back({saved, 1});
        break;
    case Answer::YesSaveCancelled:
        bench.dialogs.answers.push_back(QMessageBox::Yes);
        break;
    }

    // A failing QVERIFY2 inside the lambda returns only from the lambda, which is why the test
    // checks currentTestFailed afterwards.
    auto own = [&](const char* name) {
        auto* item = window->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(item, name);
        item->trigger();
    };
    switch (cmd.command) {
    case Command::OwnClose:
        own("mnuClose");
        break;
    case Command::OwnCloseAll:
        own("mnuCloseAll");
        break;
    case Command::OwnExit:
        own("mnuExit");
        break;
    case Command::FrameClose:
        frame.mnuClose->trigger();
        break;
    case Command::FrameCloseAll:
        frame.mnuCloseAll->trigger();
        break;
    case Command::FrameExit:
        frame.mnuExit->trigger();
        break;
    case Command::CloseBox:
        window->subWindow()->close();
        break;
    }
    if (QTest::currentTestFailed())
        return;
    // This runs before the QPointer checks below, which turn null only once a closed window's
    // object has been destroyed.
    flushDeletes();

    // The question comes once, from a window with unsaved changes, whatever the command.
    QCOMPARE(questions(bench.dialogs), ans.answer == Answer::Unmodified ? 0 : 1);
    QCOMPARE(QFile::exists(saved), ans.answer == Answer::YesSaved);
    if (ans.refused) {
        // Refused: everything stays as it was, the program keeps running.
        QVERIFY(window);
        QVERIFY(modified());
        QVERIFY(other);
        QVERIFY(bench.frame);
        QVERIFY(frame.isVisible());
        QVERIFY(frame.mnuCloseAll->isEnabled());
        QVERIFY(frame.mnuClose->isEnabled());
        QVERIFY(frame.WindowTileItem->isEnabled());
        return;
    }
    // Accepted: the window under test is always gone, and the other window survives only a
    // single-window command.
    QVERIFY(!window);
    QCOMPARE(!other.isNull(), !cmd.closesEveryWindow);
    QCOMPARE(bench.frame.isNull(), cmd.endsProgram);
    if (cmd.endsProgram)
        return;
    QVERIFY(frame.isVisible());
    // Close All and the window items are enabled only while a device window remains, and the frame
    // then holds just the other window.
    QCOMPARE(frame.mnuCloseAll->isEnabled(), !cmd.closesEveryWindow);
    QCOMPARE(frame.WindowCascadeItem->isEnabled(), !cmd.closesEveryWindow);
    QCOMPARE(frame.deviceWindowCount(), cmd.closesEveryWindow ? 0 : 1);
}

QTEST_MAIN(CloseCommandsTest)
#include "close_commands_test.moc"
