// Close All, Exit and the end of the desktop session lose no window's changes, in both programs:
// with every memory window of the program's catalog and its expert window open and changed, each
// command asks "Save changes?" once for each of them, the last opened first, and while it asks,
// the window the question is about is the active one and in front of the others. No to every
// question closes them all (Exit ends the program; the session's end leaves that to the session
// manager); Cancel ends the command there: the window asked about and those not yet asked stay
// open with their changes, the program keeps running and the session's end is called off.
// A session's end that allows no questions closes nothing and is called off while any window
// holds changes; where the session manager lets the program tell of errors, one box says so. A
// window asked about while minimised is restored first, whatever its question.

#include "ImageWindows.h"
#include "ui/expert/ExpertWindow.h"
#include "ui/frame/SessionSeam.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <optional>
#include <vector>

namespace {

// How the command is given.
enum class Command {
    FrameExit,
    FrameCloseAll,
    WindowExit,
    WindowCloseAll,
    FrameCloseBox,
    Desktop,
    SessionEnd
};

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
    {"desktop session's end", Command::SessionEnd, false},
};

// The session manager as a test scripts it: whether it lets the program ask, whether it lets it
// tell of an error, and how often the program called the end of the session off.
class ScriptedSession : public SessionSeam {
public:
    ScriptedSession(bool interaction, bool errorInteraction)
        : interaction_(interaction), errorInteraction_(errorInteraction) {
        setSessionSeam(this);
    }
    ~ScriptedSession() override { setSessionSeam(nullptr); }
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;
    bool allowsInteraction(QSessionManager&) override { return interaction_; }
    bool allowsErrorInteraction(QSessionManager&) override { return errorInteraction_; }
    void cancel(QSessionManager&) override { ++cancels; }
    int cancels = 0;

private:
    bool interaction_;
    bool errorInteraction_;
};

// The desktop session ends: the application tells its program, with the session manager Qt made
// for it, as the platform's session manager has it do.
void endSession() {
    auto* manager = qGuiApp->findChild<QSessionManager*>();
    if (!manager)
        qFatal("the application has no session manager");
    emit qGuiApp->commitDataRequest(*manager);
}

// The windows that hold work a user can lose, each with its own change.
enum class Kind { Memory, Expert, UserDevice };

std::optional<Kind> kindOf(const CatalogWindow& entry) {
    if (entry.windowClass == QLatin1String("TfrmLongI2C"))
        return Kind::UserDevice;
    if (holdsImage(entry))
        return Kind::Memory;
    if (entry.item == QLatin1String("mnuExpert"))
        return Kind::Expert;
    return std::nullopt;
}

// Changes `window` as a user does; returns what went wrong, empty when nothing did.
QString change(DeviceWindow* window, Kind kind) {
    switch (kind) {
    case Kind::Memory:
        if (auto* memory = qobject_cast<MemoryWindowView*>(window)) {
            fillFirstRow(*memory, "00");
            return {};
        }
        return QStringLiteral("not a memory window");
    case Kind::Expert:
        // The Insert tool button puts an empty message in after the working one.
        if (auto* expert = qobject_cast<ExpertWindow*>(window)) {
            auto* insert = expert->findChild<QToolButton*>(QStringLiteral("btnAddRow"));
            if (!insert)
                return QStringLiteral("no Insert button");
            const int rows = expert->RowCount();
            insert->click();
            return expert->RowCount() > rows ? QString()
                                             : QStringLiteral("Insert put no message in");
        }
        return QStringLiteral("not an expert window");
    case Kind::UserDevice:
        // Read puts the chip's values into the device's registers.
        if (auto* read = window->findChild<QPushButton*>(QStringLiteral("btnRead"))) {
            read->click();
            return {};
        }
        return QStringLiteral("no Read button");
    }
    return {};
}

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
    void sessionEndWithoutQuestionsKeepsChanges_data();
    void sessionEndWithoutQuestionsKeepsChanges();
    void aMinimisedWindowIsRestoredToBeAsked_data();
    void aMinimisedWindowIsRestoredToBeAsked();
    void sessionEndCalledOffIsToldAsTheManagerAllows_data();
    void sessionEndCalledOffIsToldAsTheManagerAllows();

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
        const std::optional<Kind> kind = kindOf(entry);
        if (kind != Kind::Memory && kind != Kind::Expert) {
            window->close(); // another tool of the menu
            rig->settle();
            continue;
        }
        const QString fault = change(window, *kind);
        rig->settle();
        QVERIFY2(fault.isEmpty(), windowName(window) + ": " + fault.toUtf8());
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
    ScriptedSession session(true, true);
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
    case Command::SessionEnd:
        endSession();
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
    if (row.command == Command::SessionEnd && session.cancels != (cancelSecond ? 1 : 0))
        faults << QStringLiteral("the session's end was called off %1 times after %2")
                      .arg(session.cancels)
                      .arg(cancelSecond ? QStringLiteral("Cancel to the question about ") +
                                              QString::fromUtf8(openedNames[opened.size() - 2])
                                        : QStringLiteral("No to every question"));

    for (const auto& window : windows)
        if (window)
            forget(window); // the rig closes what is left unasked
    QVERIFY2(faults.isEmpty(), qPrintable(program + ": " + faults.join("; ")));
}

// A session's end that allows no questions: nothing is asked and nothing closes; the end is
// called off when a window holds changes, and those are still there for the program's own Exit
// to ask about.
void ExitQuestionsTest::sessionEndWithoutQuestionsKeepsChanges_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("changed"); // a Kind, or -1: none
    QTest::addColumn<QString>("question");
    const struct {
        const char* name;
        int kind;
        const char* question;
    } rows[] = {
        {"nothing changed", -1, ""},
        {"a memory window changed", int(Kind::Memory), "Save changes?"},
        {"the expert window changed", int(Kind::Expert), "Save changes?"},
        {"the user-definable device changed", int(Kind::UserDevice),
         "Would you like to save this device?"},
    };
    for (const QString& program : catalogPrograms())
        for (const auto& row : rows)
            QTest::addRow("%s; %s", qPrintable(program), row.name)
                << program << row.kind << QString::fromLatin1(row.question);
}

void ExitQuestionsTest::sessionEndWithoutQuestionsKeepsChanges() {
    QFETCH(QString, program);
    QFETCH(int, changed);
    QFETCH(QString, question);
    const auto rig = catalogWindows(program);
    QPointer<MainFrame> frame = &rig->frame();

    // The first window of each kind the program has, the changed kind changed as a user does.
    QList<QPointer<DeviceWindow>> windows;
    QByteArrayList names;
    QPointer<DeviceWindow> changedWindow;
    std::vector<Kind> opened;
    for (std::size_t i = 0; i < rig->windows().size(); ++i) {
        const CatalogWindow& entry = rig->windows()[i];
        const std::optional<Kind> kind = kindOf(entry);
        if (!kind || std::find(opened.begin(), opened.end(), *kind) != opened.end())
            continue;
        opened.push_back(*kind);
        DeviceWindow* window = rig->open(i);
        rig->settle();
        QVERIFY2(window, qPrintable(entry.item + ": no window opened"));
        windows << window;
        names << windowName(window) + " (" + entry.item.toUtf8() + ")";
        if (int(*kind) == changed) {
            const QString fault = change(window, *kind);
            rig->settle();
            QVERIFY2(fault.isEmpty(), names.last() + ": " + fault.toUtf8());
            changedWindow = window;
        }
    }
    if (changed >= 0 && !changedWindow)
        QSKIP("the program has no such window");

    const QWidget* changedIdentity = changedWindow.data(); // gone once Exit has run
    const QByteArray changedName =
        changedWindow ? names[windows.indexOf(changedWindow)] : QByteArray("nothing");

    ScriptedDialogs& dialogs = rig->dialogs();
    dialogs.messages.clear();
    ScriptedSession session(false, false);
    endSession();
    rig->settle();

    QStringList faults;
    if (!dialogs.messages.empty())
        faults << QStringLiteral("the session's end asked [%1]").arg(dialogs.texts().join('|'));
    for (qsizetype i = 0; i < windows.size(); ++i)
        if (!windows[i])
            faults
                << QStringLiteral("the session's end closed %1").arg(QString::fromUtf8(names[i]));
    if (session.cancels != (changedIdentity ? 1 : 0))
        faults << QStringLiteral("the session's end was called off %1 times with %2 changed")
                      .arg(session.cancels)
                      .arg(QString::fromUtf8(changedName));

    // The program's own Exit finds the changes still there: it asks about the changed window
    // alone.
    dialogs.messages.clear();
    QList<const QWidget*> askedAbout;
    dialogs.whenShown = [&](QWidget* parent, const ScriptedDialogs::Message&) {
        askedAbout << parent;
    };
    dialogs.answers = {QMessageBox::No};
    if (frame)
        frameItem(*frame, {"mnuExit", "Exit"})->trigger();
    dialogs.whenShown = nullptr;
    flushDeletes();
    const QStringList asked = dialogs.texts();
    const QStringList due = changedIdentity ? QStringList{question} : QStringList{};
    const QList<const QWidget*> dueAbout =
        changedIdentity ? QList<const QWidget*>{changedIdentity} : QList<const QWidget*>{};
    if (asked != due || askedAbout != dueAbout)
        faults << QStringLiteral("Exit after it asked [%1] where [%2] about %3 was due")
                      .arg(asked.join('|'), due.join('|'), QString::fromUtf8(changedName));
    QVERIFY2(faults.isEmpty(), qPrintable(program + ": " + faults.join("; ")));
}

// A question about a minimised window restores it first: with the window minimised, still the
// active one or with another one clicked since, Exit asks about it while it is neither minimised
// nor behind another, whichever question it asks.
void ExitQuestionsTest::aMinimisedWindowIsRestoredToBeAsked_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("otherActive");
    const struct {
        const char* name;
        Kind kind;
        const char* question;
    } rows[] = {
        {"a memory window", Kind::Memory, "Save changes?"},
        {"the expert window", Kind::Expert, "Save changes?"},
        {"the user-definable device", Kind::UserDevice, "Would you like to save this device?"},
    };
    for (const QString& program : catalogPrograms())
        for (const auto& row : rows)
            for (const bool otherActive : {false, true})
                QTest::addRow("%s; %s; %s", qPrintable(program), row.name,
                              otherActive ? "another window active" : "itself the active one")
                    << program << int(row.kind) << QString::fromLatin1(row.question) << otherActive;
}

void ExitQuestionsTest::aMinimisedWindowIsRestoredToBeAsked() {
    QFETCH(QString, program);
    QFETCH(int, kind);
    QFETCH(QString, question);
    QFETCH(bool, otherActive);
    const auto rig = catalogWindows(program);
    QPointer<MainFrame> frame = &rig->frame();

    // The window asked about, opened after another (a memory window left as it opened).
    std::optional<std::size_t> askedIndex;
    std::optional<std::size_t> otherIndex;
    for (std::size_t i = 0; i < rig->windows().size(); ++i) {
        const std::optional<Kind> k = kindOf(rig->windows()[i]);
        if (!askedIndex && k == Kind(kind))
            askedIndex = i;
        else if (!otherIndex && k == Kind::Memory)
            otherIndex = i;
    }
    if (!askedIndex)
        QSKIP("the program has no such window");
    QVERIFY(otherIndex);
    QPointer<DeviceWindow> other = rig->open(*otherIndex);
    rig->settle();
    QPointer<DeviceWindow> window = rig->open(*askedIndex);
    rig->settle();
    QVERIFY2(other && window, "no window opened");
    const QByteArray name =
        windowName(window) + " (" + rig->windows()[*askedIndex].item.toUtf8() + ")";
    const QString fault = change(window, Kind(kind));
    rig->settle();
    QVERIFY2(fault.isEmpty(), name + ": " + fault.toUtf8());

    // The windows cascaded (none maximised), the one asked about minimised, then the other one
    // clicked or not.
    QAction* cascade = frame->findChild<QAction*>(QStringLiteral("WindowCascadeItem"));
    QVERIFY(cascade);
    cascade->trigger();
    QMdiSubWindow* sub = window->subWindow();
    QVERIFY(sub);
    sub->showMinimized();
    if (otherActive)
        frame->mdiArea()->setActiveSubWindow(other->subWindow());
    rig->settle();
    QVERIFY2(sub->isMinimized(), name + " was not minimised");
    QMdiSubWindow* const leftActive = otherActive ? other->subWindow() : sub;
    QVERIFY2(frame->mdiArea()->currentSubWindow() == leftActive,
             name + ": the active window is not the one left active");

    // At each question: the window it is about, and that window's state then.
    struct Asked {
        const QWidget* about;
        QString text;
        bool minimised;
        bool active;
    };
    std::vector<Asked> asked;
    ScriptedDialogs& dialogs = rig->dialogs();
    dialogs.messages.clear();
    dialogs.whenShown = [&](QWidget* parent, const ScriptedDialogs::Message& message) {
        asked.push_back({parent, message.text, sub->isMinimized(),
                         frame->mdiArea()->currentSubWindow() == sub});
    };
    dialogs.answers = {QMessageBox::No};
    const QWidget* identity = window.data();
    frameItem(*frame, {"mnuExit", "Exit"})->trigger();
    dialogs.whenShown = nullptr;
    flushDeletes();

    QStringList faults;
    if (asked.size() != 1 || asked[0].about != identity || asked[0].text != question)
        faults << QStringLiteral("Exit asked [%1] where \"%2\" about it was due")
                      .arg(dialogs.texts().join('|'), question);
    for (const Asked& a : asked) {
        if (a.about != identity)
            continue;
        if (a.minimised)
            faults << QStringLiteral("asked \"%1\" while it was minimised").arg(a.text);
        if (!a.active)
            faults << QStringLiteral("asked \"%1\" while another window was active").arg(a.text);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(program + ": " + name + ": " + faults.join("; ")));
}

// The session's end with each grant of the session manager, with no window changed, one or two:
// while a window holds changes the end is called off, and the user hears of it as far as the
// manager allows. Where questions are allowed, they are the "Save changes?" of Exit, and Cancel
// to the first calls the end off; where only errors may be told, one box says the end was called
// off for the changes and names every window that holds some; where nothing is allowed, no box.
void ExitQuestionsTest::sessionEndCalledOffIsToldAsTheManagerAllows_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<bool>("errorInteraction");
    QTest::addColumn<QList<int>>("changed"); // Kinds, of the first memory window and the expert
    QTest::addColumn<bool>("calledOff");
    QTest::addColumn<QStringList>("boxes");

    // The captions of the first memory window of each program's catalog and of its expert window.
    const struct {
        const char* program;
        const char* memory;
        const char* expert;
    } captions[] = {
        {"Kelmora", "16 Byte (128 bit) EEPROM", "I²C Expert Mode"},
        {"Pardune", "16 Byte (128 bit) EEPROM", "SPI Expert Mode"},
    };
    const QList<int> none;
    const QList<int> memory{int(Kind::Memory)};
    const QList<int> both{int(Kind::Memory), int(Kind::Expert)};
    // The box, if any: {memory} and {expert} stand for the captions.
    const struct {
        const char* name;
        bool interaction;
        bool errorInteraction;
        const QList<int>& changed;
        bool calledOff;
        const char* box;
    } rows[] = {
        {"questions allowed; nothing changed", true, true, none, false, nullptr},
        {"questions allowed; the memory window changed", true, true, memory, true, "Save changes?"},
        {"questions allowed; both changed", true, true, both, true, "Save changes?"},
        {"only errors told; nothing changed", false, true, none, false, nullptr},
        {"only errors told; the memory window changed", false, true, memory, true,
         "The end of the desktop session was called off: unsaved changes are open in {memory}."},
        {"only errors told; both changed", false, true, both, true,
         "The end of the desktop session was called off: unsaved changes are open in {memory}, "
         "{expert}."},
        {"nothing allowed; nothing changed", false, false, none, false, nullptr},
        {"nothing allowed; the memory window changed", false, false, memory, true, nullptr},
        {"nothing allowed; both changed", false, false, both, true, nullptr},
    };
    for (const auto& program : captions)
        for (const auto& row : rows) {
            QStringList boxes;
            if (row.box)
                boxes << QString::fromUtf8(row.box)
                             .replace(QLatin1String("{memory}"), QString::fromUtf8(program.memory))
                             .replace(QLatin1String("{expert}"), QString::fromUtf8(program.expert));
            QTest::addRow("%s; %s", program.program, row.name)
                << QString::fromLatin1(program.program) << row.interaction << row.errorInteraction
                << row.changed << row.calledOff << boxes;
        }
}

void ExitQuestionsTest::sessionEndCalledOffIsToldAsTheManagerAllows() {
    QFETCH(QString, program);
    QFETCH(bool, interaction);
    QFETCH(bool, errorInteraction);
    QFETCH(QList<int>, changed);
    QFETCH(bool, calledOff);
    QFETCH(QStringList, boxes);
    const auto rig = catalogWindows(program);

    // The first memory window of the catalog, then the expert window, changed as the row says.
    QList<QPointer<DeviceWindow>> windows;
    QByteArrayList names;
    for (const Kind kind : {Kind::Memory, Kind::Expert}) {
        std::optional<std::size_t> index;
        for (std::size_t i = 0; i < rig->windows().size() && !index; ++i)
            if (kindOf(rig->windows()[i]) == kind)
                index = i;
        QVERIFY2(index, qPrintable(program + ": no such window in the catalog"));
        DeviceWindow* window = rig->open(*index);
        rig->settle();
        QVERIFY2(window, qPrintable(rig->windows()[*index].item + ": no window opened"));
        names << windowName(window) + " (" + rig->windows()[*index].item.toUtf8() + ")";
        if (changed.contains(int(kind))) {
            const QString fault = change(window, kind);
            rig->settle();
            QVERIFY2(fault.isEmpty(), names.last() + ": " + fault.toUtf8());
            QVERIFY2(modified(window), names.last() + " took no change");
        }
        windows << window;
    }

    ScriptedDialogs& dialogs = rig->dialogs();
    dialogs.messages.clear();
    dialogs.answers = {QMessageBox::Cancel}; // to a first "Save changes?"
    ScriptedSession session(interaction, errorInteraction);
    endSession();
    flushDeletes();
    rig->settle();

    QStringList faults;
    if (session.cancels != (calledOff ? 1 : 0))
        faults << QStringLiteral("the end was called off %1 times where %2 was due")
                      .arg(session.cancels)
                      .arg(calledOff ? 1 : 0);
    if (dialogs.texts() != boxes)
        faults << QStringLiteral("the boxes shown were [%1] where [%2] was due")
                      .arg(dialogs.texts().join('|'), boxes.join('|'));
    for (qsizetype i = 0; i < windows.size(); ++i)
        if (!interaction && !windows[i])
            faults << QStringLiteral("the end closed %1").arg(QString::fromUtf8(names[i]));

    for (const auto& window : windows)
        if (window)
            forget(window); // the rig closes what is left unasked
    QVERIFY2(faults.isEmpty(), qPrintable(program + ": " + faults.join("; ")));
}

QTEST_MAIN(ExitQuestionsTest)
#include "exit_questions_qtest.moc"
