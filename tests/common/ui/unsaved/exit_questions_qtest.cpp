// Close All and Exit lose no window's changes, in both programs: with every memory window of the
// program's catalog and its expert window open and changed, each command asks "Save changes?"
// once for each of them, the last opened first, and while it asks, the window the question is
// about is the active one and in front of the others. No to every question closes them all (Exit
// ends the program); Cancel ends the command there: the window asked about and those not yet
// asked stay open with their changes, and the program keeps running.

#include "ImageWindows.h"
#include "ui/expert/ExpertWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <vector>

namespace {

// How the command is given.
enum class Command { FrameExit, FrameCloseAll, WindowExit, WindowCloseAll, FrameCloseBox, Desktop };

struct CommandRow {
    const char* name;
    Command command;
    bool endsProgram;
};

const CommandRow commandRows[] = {
    {"frame's File > Exit", Command::FrameExit, true},
    {"frame's File > Close All", Command::FrameCloseAll, false},
    {"window's File > Exit", Command::WindowExit, true},
    {"window's File > Close All", Command::WindowCloseAll, false},
    {"frame's close box", Command::FrameCloseBox, true},
    {"desktop's close", Command::Desktop, true},
};

// An item of the frame's own File menu (not of a device window's).
QAction* frameItem(MainFrame& frame, std::initializer_list<const char*> names) {
    auto* file = frame.findChild<QMenu*>(QStringLiteral("File1"), Qt::FindDirectChildrenOnly);
    if (!file)
        return nullptr;
    for (QAction* item : file->actions())
        for (const char* name : names)
            if (item->objectName() == QLatin1String(name))
                return item;
    return nullptr;
}

bool modified(DeviceWindow* window) {
    if (auto* memory = qobject_cast<MemoryWindowView*>(window))
        return memory->MemoryModified;
    if (auto* expert = qobject_cast<ExpertWindow*>(window))
        return expert->ExpertModified;
    return false;
}

void forget(DeviceWindow* window) {
    if (auto* memory = qobject_cast<MemoryWindowView*>(window))
        memory->MemoryModified = false;
    if (auto* expert = qobject_cast<ExpertWindow*>(window))
        expert->ExpertModified = false;
}

} // namespace

class ExitQuestionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void everyChangedWindowIsAskedInFront_data();
    void everyChangedWindowIsAskedInFront();

private:
    QTemporaryDir settings_;
};

void ExitQuestionsTest::everyChangedWindowIsAskedInFront_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("cancelSecond");
    for (const QString& program : catalogPrograms())
        for (int c = 0; c < int(std::size(commandRows)); ++c)
            for (const bool cancelSecond : {false, true})
                QTest::addRow("%s; %s; %s", qPrintable(program), commandRows[c].name,
                              cancelSecond ? "Cancel to the second question" : "No to every one")
                    << program << c << cancelSecond;
}

void ExitQuestionsTest::everyChangedWindowIsAskedInFront() {
    QFETCH(QString, program);
    QFETCH(int, command);
    QFETCH(bool, cancelSecond);
    const CommandRow& row = commandRows[command];
    const auto rig = catalogWindows(program);
    QPointer<MainFrame> frame = &rig->frame();
    const bool hasFrameCloseAll = frameItem(*frame, {"mnuCloseAll"}) != nullptr;
    if (row.command == Command::FrameCloseAll && !hasFrameCloseAll)
        QSKIP("the program's frame has no Close All");

    // Every memory window of the catalog and the expert window, each changed as the user changes
    // it, in the order they were opened.
    QList<QPointer<DeviceWindow>> windows;
    QList<const QWidget*> opened; // the same, as identities that outlive them
    QByteArrayList openedNames;   // "frmEEPROM (mnuEEPROM4K)"
    for (std::size_t i = 0; i < rig->windows().size(); ++i) {
        const CatalogWindow& entry = rig->windows()[i];
        if (!holdsImage(entry) && entry.menu != QLatin1String("Universal Modes"))
            continue;
        DeviceWindow* window = rig->open(i);
        rig->settle();
        QVERIFY2(window, qPrintable(entry.item + ": no window opened"));
        if (auto* memory = qobject_cast<MemoryWindowView*>(window)) {
            fillFirstRow(*memory, "00");
        } else if (auto* expert = qobject_cast<ExpertWindow*>(window)) {
            // The Insert tool button puts an empty message in after the working one.
            auto* insert = expert->findChild<QToolButton*>(QStringLiteral("btnAddRow"));
            QVERIFY2(insert, windowName(window) + ": no Insert button");
            const int rows = expert->RowCount();
            insert->click();
            rig->settle();
            QVERIFY2(expert->RowCount() > rows, windowName(window) + ": Insert put no message in");
        } else {
            window->close(); // another tool of the menu
            rig->settle();
            continue;
        }
        QVERIFY2(modified(window), windowName(window) + " took no change");
        windows << window;
        opened << window;
        openedNames << windowName(window) + " (" + entry.item.toUtf8() + ")";
    }
    QVERIFY2(windows.size() >= 3, qPrintable(program + ": too few windows"));
    // The first one opened is in front.
    rig->frame().mdiArea()->setActiveSubWindow(windows.first()->subWindow());
    rig->settle();

    // At every question: the window it is about, and the one active and the one on top then
    // (the identities and names of that moment: the windows may be gone when they are checked).
    struct Shown {
        const QWidget* window = nullptr;
        QByteArray name;
    };
    const auto shown = [&](const QWidget* window) {
        const qsizetype index = opened.indexOf(window);
        return Shown{window, index >= 0 ? openedNames[index]
                             : window   ? windowName(window)
                                        : QByteArray("none")};
    };
    struct Asked {
        Shown about, active, top;
        QString text;
    };
    std::vector<Asked> asked;
    ScriptedDialogs& dialogs = rig->dialogs();
    dialogs.messages.clear();
    dialogs.whenShown = [&](QWidget* parent, const ScriptedDialogs::Message& message) {
        const QList<QMdiSubWindow*> stack =
            frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        asked.push_back({shown(parent), shown(frame->activeDeviceWindow()),
                         shown(stack.isEmpty() ? nullptr : stack.last()->widget()), message.text});
    };
    dialogs.answers.clear();
    for (int i = 0; i < windows.size(); ++i)
        dialogs.answers.push_back(cancelSecond && i == 1 ? QMessageBox::Cancel : QMessageBox::No);

    QPointer<DeviceWindow> last = windows.last();
    switch (row.command) {
    case Command::FrameExit:
        frameItem(*frame, {"mnuExit", "Exit"})->trigger();
        break;
    case Command::FrameCloseAll:
        frameItem(*frame, {"mnuCloseAll"})->trigger();
        break;
    case Command::WindowExit:
        last->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
        break;
    case Command::WindowCloseAll:
        last->findChild<QAction*>(QStringLiteral("mnuCloseAll"))->trigger();
        break;
    case Command::FrameCloseBox:
        frame->close();
        break;
    case Command::Desktop:
        frame->windowHandle()->close();
        break;
    }
    dialogs.whenShown = nullptr;
    flushDeletes();
    if (frame)
        rig->settle();

    // Asked once a window, the last opened first, up to the Cancel.
    const int expected = cancelSecond ? 2 : int(windows.size());
    QStringList faults;
    if (int(asked.size()) != expected)
        faults << QStringLiteral("%1 questions where %2 were due (windows opened: %3)")
                      .arg(asked.size())
                      .arg(expected)
                      .arg(QString::fromUtf8(openedNames.join(", ")));
    for (std::size_t q = 0; q < asked.size() && q < std::size_t(opened.size()); ++q) {
        const Asked& a = asked[q];
        const std::size_t due = std::size_t(opened.size()) - 1 - q;
        if (a.text != QLatin1String("Save changes?"))
            faults << QStringLiteral("question %1 was \"%2\"").arg(q + 1).arg(a.text);
        if (a.about.window != opened[qsizetype(due)])
            faults << QStringLiteral("question %1 was about %2, not %3")
                          .arg(q + 1)
                          .arg(QString::fromUtf8(a.about.name),
                               QString::fromUtf8(openedNames[qsizetype(due)]));
        if (a.active.window != a.about.window || a.top.window != a.about.window)
            faults << QStringLiteral("question %1 about %2 asked with %3 active and %4 in front")
                          .arg(q + 1)
                          .arg(QString::fromUtf8(a.about.name), QString::fromUtf8(a.active.name),
                               QString::fromUtf8(a.top.name));
    }

    // What stays: everything up to the Cancel (the window it answered included), with its
    // changes; nothing when every answer was No.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const bool answeredNo = i == windows.size() - 1 || !cancelSecond;
        const QPointer<DeviceWindow>& window = windows[i];
        if (answeredNo && window)
            faults << QStringLiteral("window %1 (%2) stayed open")
                          .arg(i)
                          .arg(QString::fromUtf8(openedNames[i]));
        if (!answeredNo && !window)
            faults << QStringLiteral("window %1 (%2) was closed, its changes lost")
                          .arg(i)
                          .arg(QString::fromUtf8(openedNames[i]));
        if (!answeredNo && window && !modified(window))
            faults << QStringLiteral("window %1 (%2) lost its unsaved mark")
                          .arg(i)
                          .arg(QString::fromUtf8(openedNames[i]));
    }
    const bool programEnds = row.endsProgram && !cancelSecond;
    if (frame.isNull() != programEnds)
        faults << (programEnds ? QStringLiteral("the program kept running")
                               : QStringLiteral("the program ended"));

    for (const auto& window : windows)
        if (window)
            forget(window); // the rig closes what is left unasked
    QVERIFY2(faults.isEmpty(), qPrintable(program + ": " + faults.join("; ")));
}

QTEST_MAIN(ExitQuestionsTest)
#include "exit_questions_qtest.moc"
