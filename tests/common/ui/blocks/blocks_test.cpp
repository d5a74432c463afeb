// The panel building blocks: hex field, bit boxes, Auto Write box, address list, register row
// on the simulated adapter, and the stop rules of a chain of transfers.

#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "emulator/RegisterChip.h"
#include "support/SimFrame.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/RegisterRow.h"
#include "ui/blocks/TypingLimit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Each private slot is one QtTest test, and a slot ending in _data supplies the rows for the slot
// of the same name.
class BlocksTest : public QObject {
    Q_OBJECT
private slots:
    void hexFieldActsOnAllDigitsOnly();
    void hexFieldCompletion_data();
    void hexFieldCompletion();
    void bitBoxesFromHighestBit();
    void bitBoxesSetFromCodeRunNoClick();
    void checkGroupKeepsItsCaptions();
    void autoWriteCaptionsAndSuspension();
    void addressListSelectsQuietly();
    void registerRowWritesUnderAutoWrite();
    void registerRowReadWritesBackOnlyWhenChanged();
    void registerRowDetachedReadNeverWrites();
    void registerRowConversionErrorSendsNothing();
    void chainStopRules_data();
    void chainStopRules();
};

void BlocksTest::hexFieldActsOnAllDigitsOnly() {
    ScopedScriptedDialogs dialogs;
    HexByteEdit field;
    QSignalSpy changed(&field, &HexByteEdit::valueChanged);
    // One digit is not yet a value: the text is shown upper-case and no valueChanged is emitted.
    QTest::keyClicks(&field, "a");
    QCOMPARE(field.text(), QStringLiteral("A"));
    QCOMPARE(changed.size(), 0);
    // The second digit completes the value 0xA5, which is emitted once.
    QTest::keyClicks(&field, "5");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toUInt(), 0xA5u);
    field.setValue(0xA5); // the text it holds already: nothing runs
    // Setting a value detached changes the text without emitting.
    field.setValueDetached(0x3C);
    QCOMPARE(field.text(), QStringLiteral("3C"));
    QCOMPARE(changed.size(), 1);
    field.setValue(0x07); // a changed value set from code runs the change handling
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toUInt(), 0x07u);
    field.setText(QStringLiteral("G1")); // pasted: no number
    QCOMPARE(changed.size(), 2);
    // The error dialog quotes the rejected text after a '$'.
    QCOMPARE(dialogs.lastText(), QStringLiteral("'$G1' is not a valid integer value"));
    QCOMPARE(typingLimit(&field), 2);
}

// Each row builds a field with a completion mode and digit count and fills in text without
// signals. It then leaves the field and expects the remaining text, the number of valueChanged
// signals and the last dialog text ("" when none was shown).
void BlocksTest::hexFieldCompletion_data() {
    QTest::addColumn<int>("completion");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("error");
    using C = HexByteEdit::Completion;
    QTest::newRow("pad one digit") << int(C::PadTwo) << 2 << "7"
                                   << "07" << 1 << "";
    QTest::newRow("pad empty") << int(C::PadTwo) << 2 << ""
                               << "00" << 1 << "";
    // PadTwo pads to two digits even in a 4-digit field, but in that field the padded text emits
    // no change.
    QTest::newRow("pad word field to two") << int(C::PadTwo) << 4 << "5"
                                           << "05" << 0 << "";
    QTest::newRow("no completion") << int(C::None) << 2 << "5"
                                   << "5" << 0 << "";
    QTest::newRow("reformat digit") << int(C::Reformat) << 2 << "7"
                                    << "07" << 1 << "";
    // Under Reformat, empty text has no value: it stays empty, nothing is emitted and the error
    // dialog appears.
    QTest::newRow("reformat empty is an error") << int(C::Reformat) << 2 << ""
                                                << "" << 0 << "'$' is not a valid integer value";
}

void BlocksTest::hexFieldCompletion() {
    QFETCH(int, completion);
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(int, changes);
    QFETCH(QString, error);
    ScopedScriptedDialogs dialogs;
    HexByteEdit field(nullptr, digits, HexByteEdit::Completion(completion));
    // The text is set detached so that only the leave handling, which the spy watches from here
    // on, can emit.
    field.setTextDetached(typed);
    QSignalSpy changed(&field, &HexByteEdit::valueChanged);
    leave(&field);
    QCOMPARE(field.text(), left);
    QCOMPARE(changed.size(), changes);
    QCOMPARE(dialogs.lastText(), error);
}

// Boxes are named from the pattern by bit number and listed from highestBit downwards. Each box's
// Tag is its bit mask, so bit 2 has Tag 4.
void BlocksTest::bitBoxesFromHighestBit() {
    BitBoxGroup group({.namePattern = "chbReg2%1",
                       .highestBit = 3,
                       .count = 4,
                       .checkedCaption = "Inverted",
                       .uncheckedCaption = "Not Inverted",
                       .legend = "N3 N2 N1 N0"});
    QCOMPARE(group.boxes().size(), std::size_t(4));
    QCOMPARE(group.boxes().front()->objectName(), QStringLiteral("chbReg23"));
    QCOMPARE(group.boxes().back()->objectName(), QStringLiteral("chbReg20"));
    QCOMPARE(group.box(2)->property("Tag").toUInt(), 4u);
    group.setValue(0xF5); // bits above the boxes are no box's business
    QVERIFY(group.box(2)->isChecked() && group.box(0)->isChecked());
    QVERIFY(!group.box(3)->isChecked() && !group.box(1)->isChecked());
    QCOMPARE(group.box(2)->text(), QStringLiteral("Inverted"));
    QCOMPARE(group.box(1)->text(), QStringLiteral("Not Inverted"));
    // 0xF5 & 0x0F = 0x05, so bits 2 and 0 are checked, and each caption follows its box's state.
    QCOMPARE(group.value(), 0x05u);
    // After setUndefined, a box shows the partial state and the given caption, and value() reads
    // 0.
    group.setUndefined(QStringLiteral("Undefined"));
    QCOMPARE(group.box(3)->checkState(), Qt::PartiallyChecked);
    QCOMPARE(group.box(3)->text(), QStringLiteral("Undefined"));
    QCOMPARE(group.value(), 0u);
    // A read-only group is disabled as a whole.
    BitBoxGroup input({.namePattern = "chbReg0%1", .readOnly = true});
    QVERIFY(!input.isEnabled());
}

// Setting values from code never emits bitClicked, but a user click emits the box's mask and its
// new state. Box 5 was checked by 0xFF, so the click gives 0x20 with false, and the caption "Low".
void BlocksTest::bitBoxesSetFromCodeRunNoClick() {
    BitBoxGroup group({.namePattern = "chbReg1%1"});
    QSignalSpy clicked(&group, &BitBoxGroup::bitClicked);
    group.setValue(0x00);
    group.setValue(0xFF);
    QCOMPARE(clicked.size(), 0);
    group.box(5)->click();
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toUInt(), 0x20u);
    QCOMPARE(clicked.at(0).at(1).toBool(), false);
    QCOMPARE(group.box(5)->text(), QStringLiteral("Low"));
}

// With null captions, the boxes keep their legend names whatever their state. 0x0F00 checks bits
// 8–11, so P11 is checked and P3 is not, and both keep their names.
void BlocksTest::checkGroupKeepsItsCaptions() {
    BitBoxGroup group({.namePattern = "chbReadP%1",
                       .highestBit = 15,
                       .count = 16,
                       .checkedCaption = nullptr,
                       .uncheckedCaption = nullptr,
                       .legend = "P15 P14 P13 P12 P11 P10 P9 P8 P7 P6 P5 P4 P3 P2 P1 P0",
                       .columns = 2});
    group.setValue(0x0F00);
    QCOMPARE(group.box(11)->text(), QStringLiteral("P11"));
    QVERIFY(group.box(11)->isChecked());
    QVERIFY(!group.box(3)->isChecked());
    QCOMPARE(group.box(3)->text(), QStringLiteral("P3"));
}

// The box starts on, and each click toggles it and its caption. A Suspension turns it off for its
// scope and then restores the state it found: on before means on after, and off before stays off.
void BlocksTest::autoWriteCaptionsAndSuspension() {
    AutoWriteBox box;
    QVERIFY(box.isOn());
    QCOMPARE(box.text(), QStringLiteral("Auto Write On"));
    box.click();
    QCOMPARE(box.text(), QStringLiteral("Auto Write Off"));
    box.click();
    {
        AutoWriteBox::Suspension suspended(box);
        QVERIFY(!box.isOn());
    }
    QVERIFY(box.isOn());
    QCOMPARE(box.text(), QStringLiteral("Auto Write On"));
    box.switchOff();
    QCOMPARE(box.text(), QStringLiteral("Auto Write Off"));
    { AutoWriteBox::Suspension suspended(box); }
    QVERIFY(!box.isOn());
}

// select() sets the current item without emitting addressChosen, while the user's activation emits
// the chosen item's byte. addressFromText needs the "0x" prefix, so "4A" gives nullopt.
void BlocksTest::addressListSelectsQuietly() {
    static constexpr const char* items[] = {"0x40", "0x42", "0xE8"};
    AddressSelector list(nullptr, items);
    QSignalSpy chosen(&list, &AddressSelector::addressChosen);
    QCOMPARE(list.currentIndex(), -1);
    list.select(2);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(list.address(), std::optional<std::uint8_t>(0xE8));
    emit list.activated(1); // the user's pick
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<std::uint8_t>(), std::uint8_t(0x42));
    QCOMPARE(addressFromText(QStringLiteral("0x4A")), std::optional<std::uint8_t>(0x4A));
    QCOMPARE(addressFromText(QStringLiteral("4A")), std::nullopt);
    QVERIFY(!list.isEditable());
}

namespace {
// One register at 0x50 (8-bit A0) in a window-like widget.
struct RowRig {
    // Members are built in declaration order, so sim exists before chip and io use it. The widgets
    // made with &window as parent are deleted along with window.
    SimFrame sim;
    RegisterChip& chip = sim.add<RegisterChip>(0x50, "registers256");
    QWidget window;
    HexByteEdit* field = new HexByteEdit(&window);
    BitBoxGroup* boxes = new BitBoxGroup({.namePattern = "chb%1"}, &window);
    QPushButton* read = new QPushButton(&window);
    QPushButton* write = new QPushButton(&window);
    AutoWriteBox* autoWrite = new AutoWriteBox(&window);
    RegisterIo io{sim.frame->registerIo([] { return std::optional<std::uint8_t>(0xA0); })};
    // The row handles register 3 through the field, boxes and both buttons, with writes governed
    // by autoWrite.
    RegisterRow row{3, {field, boxes, read, write}, autoWrite, &window};
    // When set, reads are shown detached, so a read never triggers a write-back.
    bool detachedReads = false;

    RowRig() {
        // Field and boxes start at FF, so any typed or read value other than FF counts as a
        // change.
        field->setTextDetached(QStringLiteral("FF"));
        boxes->setValue(0xFF);
        // The writer sends the value's low byte to register 3 and returns io.write's status.
        row.setWriter([this](std::uint32_t value) {
            const std::uint8_t data[] = {std::uint8_t(value)};
            return io.write(3, data, Status::HardwareNotDetected);
        });
        // The value is shown only when the read returns Success; otherwise the row keeps its text.
        // reply[1] holds the register value.
        row.setReader([this](RegisterRow& r) {
            std::vector<std::uint8_t> reply;
            if (io.read(3, 1, reply, Status::NoHardwareConnected) == Status::Success) {
                if (detachedReads)
                    r.showDetached(reply[1]);
                else
                    r.showRead(reply[1]);
            }
        });
    }
};
} // namespace

void BlocksTest::registerRowWritesUnderAutoWrite() {
    RowRig rig;
    rig.field->selectAll();
    // With one digit typed, nothing is sent yet.
    QTest::keyClicks(rig.field, "1");
    QVERIFY(rig.sim.frames().empty());
    // The second digit completes 0x12, which auto write sends at once. The boxes follow: 0x12 sets
    // bits 4 and 1.
    QTest::keyClicks(rig.field, "2");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 A0 03 12"});
    QCOMPARE(rig.chip.reg(3), 0x12);
    QVERIFY(rig.boxes->box(4)->isChecked() && rig.boxes->box(1)->isChecked());
    QCOMPARE(rig.sim.status(), statusText(0));
    // Clicking box 5 sets bit 5: 0x12 | 0x20 = 0x32, which reaches both the field and the chip.
    rig.boxes->box(5)->click();
    QCOMPARE(rig.field->text(), QStringLiteral("32"));
    QCOMPARE(rig.boxes->box(5)->text(), QStringLiteral("High"));
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 A0 03 32"});
    // With auto write off, a box click still updates the field to 0x33 but sends nothing until
    // Write is clicked.
    rig.autoWrite->click();
    rig.boxes->box(0)->click();
    QCOMPARE(rig.field->text(), QStringLiteral("33"));
    QVERIFY(rig.sim.frames().empty());
    rig.write->click();
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 A0 03 33"});
}

void BlocksTest::registerRowReadWritesBackOnlyWhenChanged() {
    RowRig rig;
    rig.chip.setReg(3, 0x3C);
    // A read that changes the text from FF to 3C causes a write-back under auto write, giving two
    // frames. Reading 3C again sends only the read.
    rig.read->click();
    QCOMPARE(rig.field->text(), QStringLiteral("3C"));
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 40 00 01 00 01 A0 A1 03", "01 00 00 02 A0 03 3C"}));
    rig.read->click(); // same text: no write
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 01 A0 A1 03"});
    // A failed read changes nothing.
    rig.chip.setReg(3, 0x55);
    // With the fault the read fails and the reader skips showRead, so 0x55 never reaches the
    // field.
    rig.sim.fault(Fault::ShortIn);
    rig.read->click();
    QCOMPARE(rig.field->text(), QStringLiteral("3C"));
    QCOMPARE(rig.sim.status(), statusText(Status::NoHardwareConnected));
}

void BlocksTest::registerRowDetachedReadNeverWrites() {
    RowRig rig;
    rig.detachedReads = true;
    // 0x81 sets bit 7 and clears bit 6. showDetached updates the field and the boxes, yet only the
    // read frame is sent.
    rig.chip.setReg(3, 0x81);
    rig.read->click();
    QCOMPARE(rig.field->text(), QStringLiteral("81"));
    QVERIFY(rig.boxes->box(7)->isChecked() && !rig.boxes->box(6)->isChecked());
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 01 A0 A1 03"});
}

void BlocksTest::registerRowConversionErrorSendsNothing() {
    RowRig rig;
    // Empty text cannot be converted: write() returns no value, and a box click sends no frame but
    // shows the conversion error.
    rig.field->setTextDetached(QString());
    QVERIFY(!rig.row.write().has_value());
    rig.boxes->box(1)->click();
    QVERIFY(rig.sim.frames().empty());
    QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("'$' is not a valid integer value"));
}

// Each row gives the stop rule, the status each step returns, how many steps must run and the
// chain's result.
void BlocksTest::chainStopRules_data() {
    QTest::addColumn<int>("stop");
    QTest::addColumn<QList<int>>("statuses"); // -1: the step sent nothing
    QTest::addColumn<int>("ran");
    QTest::addColumn<int>("result"); // -1: nullopt
    const int first = int(ChainStop::AtFirstFailure);
    const int link = int(ChainStop::AtLinkFailure);
    // AtFirstFailure stops at the first non-zero status, so {0,2,0} runs two steps and returns 2.
    QTest::newRow("first failure stops") << first << QList<int>{0, 2, 0} << 2 << 2;
    QTest::newRow("all good") << first << QList<int>{0, 0, 0} << 3 << 0;
    // AtLinkFailure goes on past statuses 2, 1 and 255 but stops at 170. A step that sends nothing
    // ends the chain with no result.
    QTest::newRow("adapter status goes on") << link << QList<int>{0, 2, 0} << 3 << 0;
    QTest::newRow("substitute stops") << link << QList<int>{1, 170, 0} << 2 << 170;
    QTest::newRow("other substitute goes on") << link << QList<int>{255, 0} << 2 << 0;
    QTest::newRow("nothing sent ends it") << link << QList<int>{0, -1, 0} << 2 << -1;
}

void BlocksTest::chainStopRules() {
    QFETCH(int, stop);
    QFETCH(QList<int>, statuses);
    QFETCH(int, ran);
    QFETCH(int, result);
    int count = 0;
    std::vector<TransferStep> steps;
    for (int s : statuses)
        steps.push_back([&count, s]() -> std::optional<TAdapterStatus> {
            ++count;
            return s < 0 ? std::nullopt : std::optional<TAdapterStatus>(TAdapterStatus(s));
        });
    const auto status = runChain({ChainStop(stop), Status::NoHardwareConnected}, steps);
    QCOMPARE(count, ran);
    QCOMPARE(status ? int(*status) : -1, result);
}

QTEST_MAIN(BlocksTest)
#include "blocks_test.moc"
