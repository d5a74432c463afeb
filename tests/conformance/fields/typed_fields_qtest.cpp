// A field counts as typed only when a character changes its text, over every field on every page
// and tab of every window, with every Auto Write control of the window switched on: passing
// through the fields with Tab (and the arrows, Shift, Home and End on the way) sends nothing and
// shows nothing; a byte typed whole and left by Tab is written, to the window's chip, with the byte
// among the data that follow the chip's address and register address byte (exceptions.h names the
// fields that write nothing, those whose register keeps only some bits, the chips that take no
// register address byte, and why), and nothing is written twice; a single digit left
// by Tab, by a click on another field, by another tab or by another window is completed and
// written exactly as the byte typed whole (exceptions.h names the fields that write it more
// often, and why); a bad entry shows one conversion box and sends nothing.

#include "conformance/fields/exceptions.h"
#include "link/Frames.h"
#include "support/CatalogWindows.h"
#include "support/Controls.h"
#include "support/FrameHex.h"
#include "ui/blocks/HexByteEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

// Every Auto Write control of the window switched on as the user does; false when one stays off.
bool autoWriteOn(OpenedWindow& open) {
    const QList<QAbstractButton*> off = switchAutoWriteOn(open.window);
    open.rig->settle();
    for (QAbstractButton* box : off)
        qWarning("%s stays off when clicked", where(open.window, box).constData());
    return off.isEmpty();
}

// Runs `atPage` on every page and tab of the row's window.
void onEveryPage(OpenedWindow& open, const std::function<void()>& atPage) {
    forEveryPage(
        open.window, [&open] { open.rig->settle(); }, atPage);
}

void activate(OpenedWindow& open) {
    open.rig->frame().activateWindow();
    QApplication::setActiveWindow(&open.rig->frame());
    open.rig->settle();
}

void focus(OpenedWindow& open, QWidget* field) {
    activate(open);
    field->setFocus(Qt::MouseFocusReason);
    open.rig->settle();
}

// The widgets of `window` that Tab stops at, in its focus chain.
int tabStops(QWidget* window) {
    int stops = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            ++stops;
    return stops;
}

// The frames of `frames` that write to a chip.
std::vector<Bytes> writesIn(const std::vector<Bytes>& frames) {
    std::vector<Bytes> writes;
    for (const Bytes& frame : frames)
        if (frame.size() > 1 && (frame[1] == Cmd::I2CWrite || frame[1] == Cmd::I2CWriteNoStop ||
                                 frame[1] == Cmd::SpiWrite || frame[1] == Cmd::SpiWriteAfterOpcode))
            writes.push_back(frame);
    return writes;
}

QByteArray framesText(const std::vector<Bytes>& frames) {
    return frames.empty() ? QByteArray("none")
                          : '[' + hexFrames(frames).join(QStringLiteral("] [")).toUtf8() + ']';
}

// Tab on a field, or the focus moved on as Tab does from any other control.
void tabOn(QWidget* from) {
    if (qobject_cast<QLineEdit*>(from)) {
        QTest::keyClick(from, Qt::Key_Tab);
        return;
    }
    QWidget* next = from->nextInFocusChain();
    while (next != from &&
           !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    next->setFocus(Qt::TabFocusReason);
}

// The tab bar that shows the page `field` is on (a tab widget's or the window's own; for a field
// on no tab page, any tab bar the window shows), and the index of another tab on it; nullptr when
// the window shows no tab bar.
QTabBar* otherTab(QWidget* window, QWidget* field, int* other) {
    QTabBar* bar = nullptr;
    for (QWidget* w = field; w && w != window; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            bar = tabs->tabBar();
            break;
        }
    if (!bar)
        for (QTabBar* b : window->findChildren<QTabBar*>())
            if (b->isVisible() && b->count() > 1 &&
                (!bar || qobject_cast<QTabWidget*>(bar->parentWidget())))
                bar = b;
    if (!bar || bar->count() < 2)
        return nullptr;
    *other = bar->currentIndex() == 0 ? 1 : 0;
    return bar;
}

// Another line edit of the window a click gives the focus to; nullptr when there is none.
QLineEdit* otherEdit(QWidget* window, QWidget* field) {
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit != field && edit->isVisible() && edit->isEnabled() && plainEdit(edit) &&
            (edit->focusPolicy() & Qt::ClickFocus))
            return edit;
    return nullptr;
}

} // namespace

class TypedFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void passingThroughTypesNothing_data() { addCatalogRows(); }
    void passingThroughTypesNothing();
    void leftDigitWritesAsWholeByte_data() { addCatalogRows(); }
    void leftDigitWritesAsWholeByte();
    void badEntryShowsOneBox_data() { addCatalogRows(); }
    void badEntryShowsOneBox();

private:
    QTemporaryDir settings_;
};

// The failures of a row, each naming the window and its control: each one a warning, the first
// one the failure.
#define VERIFY_NONE_OF(open, failures)                                                             \
    do {                                                                                           \
        for (const QByteArray& failure : failures)                                                 \
            qWarning("%s", failure.constData());                                                   \
        QVERIFY2((failures).isEmpty(),                                                             \
                 ((open).name() + ": " + QByteArray::number((failures).size()) +                   \
                  " failures, the first: " + (failures).value(0))                                  \
                     .constData());                                                                \
    } while (false)

void TypedFieldsTest::passingThroughTypesNothing() {
    OPEN_CATALOG_ROW(open);
    QVERIFY2(autoWriteOn(open), (open.name() + ": an Auto Write control stays off").constData());
    QList<QByteArray> failures;
    QList<QWidget*> passed;
    onEveryPage(open, [&] {
        QLineEdit* start = nullptr;
        for (QLineEdit* field : typableEdits(open.window))
            if (!passed.contains(field)) {
                start = field;
                break;
            }
        if (!start)
            return;
        focus(open, start);
        open.forget();
        const int stops = tabStops(open.window) + 1;
        for (int step = 0; step < stops; ++step) {
            QWidget* now = QApplication::focusWidget();
            if (!now || !open.window->isAncestorOf(now))
                break;
            passed << now;
            if (auto* field = qobject_cast<QLineEdit*>(now); field && plainEdit(field))
                for (const Qt::Key key :
                     {Qt::Key_Home, Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Shift})
                    QTest::keyClick(field, key);
            tabOn(now);
            open.rig->settle();
            if (!open.frames().empty())
                failures << where(open.window, now) + " sent " + framesText(open.frames()) +
                                " when passed";
            if (!open.boxes().isEmpty())
                failures << where(open.window, now) + " showed \"" +
                                open.boxes().join('|').toUtf8() + "\" when passed";
            open.forget();
        }
    });
    VERIFY_NONE_OF(open, failures);
}

namespace {
enum class Leave { ByTab, ByClick, ByWindow, ByOtherTab };

const char* said(Leave how) {
    switch (how) {
    case Leave::ByTab:
        return "by Tab";
    case Leave::ByClick:
        return "by a click on another field";
    case Leave::ByWindow:
        return "for another window";
    case Leave::ByOtherTab:
        return "by another tab";
    }
    return "";
}

// The hex byte fields of the window the user can type into now, in creation order.
QList<HexByteEdit*> byteFields(QWidget* window) {
    QList<HexByteEdit*> fields;
    for (QLineEdit* edit : typableEdits(window))
        if (auto* field = qobject_cast<HexByteEdit*>(edit); field && field->digits() == 2)
            fields << field;
    return fields;
}

// True when `fields` (objectNames separated by blanks) of window class `window` name `field` of
// the window of `entry`.
bool names(const CatalogWindow& entry, std::string_view window, std::string_view fields,
           const QWidget* field) {
    return entry.windowClass.toStdString() == window &&
           QString::fromUtf8(fields.data(), qsizetype(fields.size()))
               .split(QLatin1Char(' '))
               .contains(field->objectName());
}

// Whether the exceptions table says that `field` of the window of `entry` writes nothing.
bool silent(const CatalogWindow& entry, const QWidget* field) {
    return std::any_of(std::begin(typed_fields::silentFields), std::end(typed_fields::silentFields),
                       [&](const typed_fields::Silent& row) {
                           return names(entry, row.window, row.fields, field);
                       });
}

// The byte the chip gets when `typed` is typed into `field` of the window of `entry`: the byte
// itself, or masked where the exceptions table says so.
std::uint8_t written(const CatalogWindow& entry, const QWidget* field, std::uint8_t typed) {
    for (const typed_fields::Masked& row : typed_fields::maskedFields)
        if (names(entry, row.window, row.fields, field))
            return typed & row.mask;
    return typed;
}

// The count of register address bytes the chip of the window of `entry` takes in a write between
// its address and the data: one, or as the exceptions table says.
int registerBytes(const CatalogWindow& entry) {
    for (const typed_fields::RegisterBytes& row : typed_fields::registerBytes)
        if (entry.windowClass.toStdString() == row.window)
            return row.count;
    return 1;
}

// Where the data of the write `frame` start: after the packet count, the command and the count's
// two bytes, and then in an I2C write the chip's address and `registerBytes` register address
// bytes, in an SPI write after an opcode that opcode.
std::size_t dataStart(const Bytes& frame, int registerBytes) {
    if (frame[1] == Cmd::I2CWrite || frame[1] == Cmd::I2CWriteNoStop)
        return 5 + std::size_t(registerBytes);
    return frame[1] == Cmd::SpiWriteAfterOpcode ? 5 : 4;
}

// What is wrong with `writes`, the writes of a byte typed whole into a field: none at all; a
// write to another chip than the one `address` names (its 8-bit write address; -1: unknown); no
// write with `byte` among its data, at their place in the frame.
QByteArray wholeByteFault(const std::vector<Bytes>& writes, int address, int registerBytes,
                          std::uint8_t byte) {
    if (writes.empty())
        return "wrote nothing";
    const QByteArray wrote = "wrote " + framesText(writes);
    bool carried = false;
    for (const Bytes& frame : writes) {
        const bool i2c = frame[1] == Cmd::I2CWrite || frame[1] == Cmd::I2CWriteNoStop;
        if (i2c && (frame.size() < 5 || (address >= 0 && frame[4] != address)))
            return wrote + ", not to the chip at " +
                   hexFrames({Bytes{std::uint8_t(address)}}).value(0).toUtf8();
        const std::size_t data = dataStart(frame, registerBytes);
        carried = carried || (frame.size() > data &&
                              std::find(frame.begin() + data, frame.end(), byte) != frame.end());
    }
    return carried ? QByteArray()
                   : wrote + ", without " + hexFrames({Bytes{byte}}).value(0).toUtf8() +
                         " among the data after " + QByteArray::number(registerBytes) +
                         " register address byte(s)";
}

// How often the window of `entry` writes a one-digit entry of `field` left: as often as the
// byte typed whole, or as its exceptions row says.
int oneDigitWrites(const CatalogWindow& entry, const QWidget* field) {
    for (const typed_fields::Exception& row : typed_fields::exceptions)
        if (names(entry, row.window, row.fields, field))
            return row.oneDigitWrites;
    return 1;
}

// The 8-bit write address of the chip `field` talks to: the address its window shows, for a field
// of the entry's own group; -1 for a field of another group or an SPI window.
int chipOf(OpenedWindow& open, QWidget* field) {
    if (open.entry.address < 0 || !groupOf(*open.window, open.entry).isAncestorOf(field))
        return -1;
    const int shown = open.rig->shownAddress(*open.window, open.index());
    return shown < 0 ? open.entry.address << 1 : shown << 1;
}

// Types `typed` into `field` and leaves it `how`; the writes that went out from its last
// character until the field was left (nullopt: the window offers no such way).
std::optional<std::vector<Bytes>> writesLeaving(OpenedWindow& open, HexByteEdit* field,
                                                const char* typed, Leave how, QWidget& elsewhere) {
    int other = 0;
    QTabBar* bar = how == Leave::ByOtherTab ? otherTab(open.window, field, &other) : nullptr;
    QLineEdit* click = how == Leave::ByClick ? otherEdit(open.window, field) : nullptr;
    if ((how == Leave::ByOtherTab && !bar) || (how == Leave::ByClick && !click))
        return std::nullopt;
    const int back = bar ? bar->currentIndex() : 0;
    // Auto Write on again where a failed write switched it off.
    autoWriteOn(open);
    focus(open, field);
    // The writes of what the field holds as the last character is typed.
    field->selectAll();
    const QByteArray keys(typed);
    QTest::keyClicks(field, QString::fromLatin1(keys.chopped(1)));
    open.rig->settle();
    open.forget();
    QTest::keyClick(field, keys.back());
    switch (how) {
    case Leave::ByTab:
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case Leave::ByClick:
        QTest::mouseClick(click, Qt::LeftButton);
        break;
    case Leave::ByWindow:
        elsewhere.show();
        elsewhere.activateWindow();
        QApplication::setActiveWindow(&elsewhere);
        open.rig->settle();
        elsewhere.hide();
        focus(open, field);
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case Leave::ByOtherTab:
        clickTab(bar, other);
        open.rig->settle();
        // A field beside the tabs keeps the focus: Tab then leaves it.
        if (field->hasFocus())
            QTest::keyClick(field, Qt::Key_Tab);
        break;
    }
    open.rig->settle();
    const std::vector<Bytes> writes = writesIn(open.frames());
    if (bar) {
        clickTab(bar, back);
        open.rig->settle();
    }
    return writes;
}
} // namespace

void TypedFieldsTest::leftDigitWritesAsWholeByte() {
    OPEN_CATALOG_ROW(open);
    QVERIFY2(autoWriteOn(open), (open.name() + ": an Auto Write control stays off").constData());
    QWidget elsewhere; // another window of the desktop
    elsewhere.resize(100, 100);
    QList<QByteArray> failures;
    QList<HexByteEdit*> done;
    onEveryPage(open, [&] {
        for (HexByteEdit* field : byteFields(open.window)) {
            if (done.contains(field) || !field->isVisible())
                continue;
            done << field;
            const QByteArray name = where(open.window, field);
            // The byte typed whole: its change writes it to the chip, leaving adds nothing.
            const auto whole = *writesLeaving(open, field, "07", Leave::ByTab, elsewhere);
            if (silent(open.entry, field)) {
                if (!whole.empty())
                    failures << name + ": 07 typed and left by Tab wrote " + framesText(whole) +
                                    ", yet the exceptions say it writes nothing";
            } else if (const QByteArray fault =
                           wholeByteFault(whole, chipOf(open, field), registerBytes(open.entry),
                                          written(open.entry, field, 0x07));
                       !fault.isEmpty()) {
                failures << name + ": 07 typed and left by Tab " + fault;
            }
            for (std::size_t n = 1; n < whole.size(); ++n)
                if (std::find(whole.begin(), whole.begin() + n, whole[n]) != whole.begin() + n) {
                    failures << name + ": 07 typed and left by Tab wrote " + framesText(whole);
                    break;
                }
            std::vector<Bytes> expected;
            for (int n = 0; n < oneDigitWrites(open.entry, field); ++n)
                expected.insert(expected.end(), whole.begin(), whole.end());
            // The ways a one-digit entry was written otherwise, by what they wrote.
            QMap<QByteArray, QByteArrayList> wrong;
            for (const Leave how :
                 {Leave::ByTab, Leave::ByClick, Leave::ByWindow, Leave::ByOtherTab}) {
                const auto writes = writesLeaving(open, field, "7", how, elsewhere);
                if (writes && *writes != expected)
                    wrong[framesText(*writes)] << said(how);
            }
            for (auto it = wrong.cbegin(); it != wrong.cend(); ++it)
                failures << name + ": 7 typed and left " + it.value().join(", ") + " wrote " +
                                it.key() + ", not " + framesText(expected) + " as 07 typed whole";
        }
    });
    VERIFY_NONE_OF(open, failures);
}

void TypedFieldsTest::badEntryShowsOneBox() {
    OPEN_CATALOG_ROW(open);
    QVERIFY2(autoWriteOn(open), (open.name() + ": an Auto Write control stays off").constData());
    QGuiApplication::clipboard()->setText(QStringLiteral("G1"));
    QList<QByteArray> failures;
    QList<QLineEdit*> done;
    onEveryPage(open, [&] {
        for (QLineEdit* field : typableEdits(open.window)) {
            if (done.contains(field) || !field->isVisible())
                continue;
            done << field;
            const QByteArray name = where(open.window, field);
            const QString before = field->text();
            focus(open, field);
            open.forget();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Tab);
            open.rig->settle();
            // A field without change handling takes any text and reports it only when it is used.
            const auto* hex = qobject_cast<HexByteEdit*>(field);
            const bool oneBox = hex && hex->digits() == 2 && hex->changeHandling();
            if (oneBox ? open.boxes().size() != 1 : open.boxes().size() > 1)
                failures << name + " showed " + QByteArray::number(open.boxes().size()) +
                                " boxes for G1: " + open.boxes().join('|').toUtf8();
            if (!open.frames().empty())
                failures << name + " sent " + framesText(open.frames()) + " for G1";
            const QSignalBlocker quiet(field);
            field->setText(before);
        }
    });
    VERIFY_NONE_OF(open, failures);
}

QTEST_MAIN(TypedFieldsTest)
#include "typed_fields_qtest.moc"
