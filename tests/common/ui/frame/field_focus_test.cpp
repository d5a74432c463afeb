// Leaving a field and the key filter of the device windows, with real focus moves in a shown
// frame on the simulated adapter: activating another window (another device window, a menu,
// the menu bar, another program's window) leaves a half-typed field as it is and writes
// nothing; moving on inside the window completes it. The key filter serves text fields only:
// check boxes and buttons keep their keys.

#include "support/ExpanderRig.h"
#include "support/KelmoraLaunch.h"

#include "tools/MemoryWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

using namespace kelmora;

namespace {

// The ways the focus leaves a field.
enum class Away {
    OtherDeviceWindow, // the other device window is activated (its caption clicked)
    ClickOtherField,   // a click into a field of the other device window
    PopupMenu,         // a menu opens over the window
    MenuBar,           // the frame's menu bar takes the keys (Alt)
    OtherProgram,      // another top-level window becomes the active one
    Tab,               // Tab to the next control of the same window
};

const char* awayName(Away away) {
    switch (away) {
    case Away::OtherDeviceWindow:
        return "other device window";
    case Away::ClickOtherField:
        return "click into the other window";
    case Away::PopupMenu:
        return "pop-up menu";
    case Away::MenuBar:
        return "menu bar";
    case Away::OtherProgram:
        return "another program's window";
    case Away::Tab:
        return "Tab";
    }
    return "";
}

// A field under test: the window it is in, what is typed, and what leaving it inside the
// window gives (its text, the frames written, the message shown).
struct FieldCase {
    const char* name;
    const char* window; // "pca9554", "pca9670", "memory16"
    const char* field;
    const char* typed;
    const char* completed;
    QStringList frames;
    const char* message; // empty: none
};

const FieldCase fieldCases[] = {
    {"output field, one digit, Auto Write",
     "pca9554",
     "edtOutput",
     "7",
     "07",
     {"01 00 00 02 40 01 07"},
     ""},
    {"write field, empty", "pca9670", "edtWrite", "", "", {}, "'$' is not a valid integer value"},
    {"memory fill value, one digit", "memory16", "edtPreset", "7", "07", {}, ""},
};

struct FocusRig : ExpanderRig {
    QWidget otherProgram;
    QLineEdit* otherProgramField = new QLineEdit(&otherProgram);

    FocusRig() {
        frame->menuBar()->addMenu(QStringLiteral("&File"));
        frame->show();
        activate(frame.get());
    }
    static void activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    DeviceWindow* openWindow(const char* kind) {
        const QString name = QString::fromLatin1(kind);
        if (name == QLatin1String("pca9554"))
            return pca9554Window(0, 0x40);
        if (name == QLatin1String("pca9670"))
            return portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses);
        return launchMemoryWindow(*frame, 16, true);
    }
};

bool inside(const QWidget* window, const QWidget* widget) {
    return widget && (widget == window || window->isAncestorOf(widget));
}

} // namespace

class FieldFocusTest : public QObject {
    Q_OBJECT
private slots:
    void activatingAnotherWindowIsNotLeaving_data();
    void activatingAnotherWindowIsNotLeaving();
    void memoryCellIsNotCompletedByAnotherWindow();
    void keyFilterServesTextFieldsOnly();
};

void FieldFocusTest::activatingAnotherWindowIsNotLeaving_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("away");
    for (int f = 0; f < int(std::size(fieldCases)); ++f)
        for (Away away : {Away::OtherDeviceWindow, Away::ClickOtherField, Away::PopupMenu,
                          Away::MenuBar, Away::OtherProgram, Away::Tab})
            QTest::addRow("%s; %s", fieldCases[f].name, awayName(away)) << f << int(away);
}

void FieldFocusTest::activatingAnotherWindowIsNotLeaving() {
    QFETCH(int, field);
    QFETCH(int, away);
    const FieldCase& c = fieldCases[field];
    const auto how = static_cast<Away>(away);
    FocusRig rig;
    // The other device window first, the one under test on top of it.
    auto* other = rig.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses);
    auto* otherField = control<QLineEdit>(other, "edtWritePort0");
    DeviceWindow* window = rig.openWindow(c.window);
    auto* edit = control<QLineEdit>(window, c.field);
    window->subWindow()->showNormal();
    rig.frame->mdiArea()->tileSubWindows(); // side by side: a click finds the other window
    rig.frame->mdiArea()->setActiveSubWindow(window->subWindow());
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    rig.frames();
    rig.dialogs.messages.clear();

    QMenu popup;
    switch (how) {
    case Away::OtherDeviceWindow:
        rig.frame->mdiArea()->setActiveSubWindow(other->subWindow());
        QVERIFY(inside(other, QApplication::focusWidget()));
        break;
    case Away::ClickOtherField:
        QTest::mouseClick(otherField, Qt::LeftButton);
        QVERIFY(otherField->hasFocus());
        break;
    case Away::PopupMenu:
        popup.addAction(QStringLiteral("Close"));
        popup.popup(rig.frame->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        break;
    case Away::MenuBar:
        rig.frame->menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(rig.frame->menuBar()->hasFocus());
        break;
    case Away::OtherProgram:
        rig.otherProgram.show();
        FocusRig::activate(&rig.otherProgram);
        QVERIFY(!edit->hasFocus());
        break;
    case Away::Tab:
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QVERIFY(inside(window, QApplication::focusWidget()));
        break;
    }

    if (how != Away::Tab) {
        // Not left: the text stays as typed, nothing is written, nothing is asked.
        QCOMPARE(edit->text(), QString::fromLatin1(c.typed));
        QCOMPARE(hexFrames(rig.frames()), QStringList());
        QCOMPARE(rig.dialogs.texts(), QStringList());
        // Back in the window, the field has the focus again; Tab leaves it.
        popup.close();
        FocusRig::activate(rig.frame.get());
        rig.frame->mdiArea()->setActiveSubWindow(window->subWindow());
        if (!edit->hasFocus())
            edit->setFocus(Qt::MouseFocusReason);
        QCOMPARE(edit->text(), QString::fromLatin1(c.typed));
        QCOMPARE(hexFrames(rig.frames()), QStringList());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(inside(window, QApplication::focusWidget()));
    }
    // Left inside the window: completed, written under Auto Write, or refused with its box.
    QCOMPARE(edit->text(), QString::fromLatin1(c.completed));
    QCOMPARE(hexFrames(rig.frames()), c.frames);
    if (*c.message) {
        QCOMPARE(rig.dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
    } else {
        QCOMPARE(rig.dialogs.texts(), QStringList());
        if (!c.frames.isEmpty())
            QCOMPARE(rig.status(), statusText(Status::Success));
    }
}

void FieldFocusTest::memoryCellIsNotCompletedByAnotherWindow() {
    FocusRig rig;
    auto* other = rig.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses);
    MemoryWindow* w = launchMemoryWindow(*rig.frame, 16, true);
    w->subWindow()->showNormal();
    rig.frame->mdiArea()->tileSubWindows();
    rig.frame->mdiArea()->setActiveSubWindow(w->subWindow());
    w->image()->setByte(0, 0x42);
    w->stgMemory()->setFocus(Qt::MouseFocusReason);
    w->stgMemory()->setCurrentIndex(w->editor()->hexModel()->index(0, 0));
    QTest::keyClick(w->stgMemory(), '7');
    auto* cell = control<QLineEdit>(w, "stgMemoryEditor");
    QVERIFY(cell->hasFocus());
    QCOMPARE(cell->text(), QStringLiteral("7"));

    rig.frame->mdiArea()->setActiveSubWindow(other->subWindow());
    QVERIFY(!cell->hasFocus());
    QCOMPARE(cell->text(), QStringLiteral("7")); // still being edited
    QCOMPARE(w->image()->byte(0), std::uint8_t(0x42));

    rig.frame->mdiArea()->setActiveSubWindow(w->subWindow());
    QVERIFY(cell->hasFocus());
    QTest::keyClick(cell, Qt::Key_Tab); // on to the next cell: this one is completed
    QCOMPARE(w->image()->byte(0), std::uint8_t(0x07));
}

void FieldFocusTest::keyFilterServesTextFieldsOnly() {
    FocusRig rig;
    auto* w = rig.pca9554Window(0, 0x40);
    rig.frame->mdiArea()->setActiveSubWindow(w->subWindow());
    type(w, "edtOutput", "00");
    rig.frames();

    // Space on a focused bit box toggles it, and Auto Write writes the register.
    auto* bit0 = control<QCheckBox>(w, "chbReg10");
    bit0->setFocus(Qt::TabFocusReason);
    QVERIFY(!bit0->isChecked());
    QTest::keyClick(bit0, Qt::Key_Space);
    QVERIFY(bit0->isChecked());
    QCOMPARE(text(w, "edtOutput"), QStringLiteral("01"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 40 01 01"});
    QCOMPARE(rig.status(), statusText(Status::Success));
    // A letter on a check box is the box's own business (it ignores it).
    QTest::keyClick(bit0, Qt::Key_G);
    QVERIFY(bit0->isChecked());
    QVERIFY(rig.frames().empty());

    // Space on a focused button presses it.
    auto* write = control<QPushButton>(w, "btnReg1Write");
    write->setFocus(Qt::TabFocusReason);
    QTest::keyClick(write, Qt::Key_Space);
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 40 01 01"});
    QCOMPARE(rig.status(), statusText(Status::Success));

    // In a hex field only hex digits, backspace, tab and return pass; arrows still move.
    auto* field = control<QLineEdit>(w, "edtOutput");
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("G x-"));
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_F);
    QTest::keyClick(field, Qt::Key_Left);
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClick(field, Qt::Key_3);
    QCOMPARE(field->text(), QStringLiteral("3F"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 40 01 3F"});
}

QTEST_MAIN(FieldFocusTest)
#include "field_focus_test.moc"
