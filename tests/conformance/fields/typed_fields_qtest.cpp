// A field counts as typed only when a character changes its text, over every window: passing
// through the fields with Tab (and the arrows, Shift, Home and End on the way) sends nothing and
// shows nothing; a value typed and left by Tab, by another tab or by another window is written as
// often whichever way it is left, and at most once; a bad entry shows one conversion box and sends
// nothing.

#include "support/CatalogWindows.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

using Bytes = std::vector<std::uint8_t>;

namespace {

void autoWriteOn(QWidget* window) {
    for (AutoWriteBox* box : window->findChildren<AutoWriteBox*>())
        box->setOn(true);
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

// Frames whose last byte is `value`: the writes of that value.
int writesOf(const std::vector<Bytes>& frames, std::uint8_t value) {
    int n = 0;
    for (const Bytes& frame : frames)
        n += !frame.empty() && frame.back() == value;
    return n;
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

// The tab bar that shows the page `field` is on (a tab widget's or the window's own), and the
// index of another tab on it; nullptr when the field is on no tab page.
QTabBar* otherTab(QWidget* window, QWidget* field, int* other) {
    QTabBar* bar = nullptr;
    for (QWidget* w = field; w && w != window; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            bar = tabs->tabBar();
            break;
        }
    if (!bar)
        for (QTabBar* b : window->findChildren<QTabBar*>())
            if (b->isVisible() && !qobject_cast<QTabWidget*>(b->parentWidget()))
                bar = b;
    if (!bar || bar->count() < 2)
        return nullptr;
    *other = bar->currentIndex() == 0 ? 1 : 0;
    return bar;
}

void typeInto(QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
}

} // namespace

class TypedFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void passingThroughTypesNothing_data() { addCatalogRows(); }
    void passingThroughTypesNothing();
    void leavingWritesOnce_data() { addCatalogRows(); }
    void leavingWritesOnce();
    void badEntryShowsOneBox_data() { addCatalogRows(); }
    void badEntryShowsOneBox();

private:
    QTemporaryDir settings_;
};

void TypedFieldsTest::passingThroughTypesNothing() {
    OPEN_CATALOG_ROW(open);
    autoWriteOn(open.window);
    const QList<QLineEdit*> fields = typableEdits(open.window);
    if (fields.isEmpty())
        return;
    focus(open, fields.first());
    open.forget();
    const int stops = tabStops(open.window) + 1;
    for (int step = 0; step < stops; ++step) {
        QWidget* now = QApplication::focusWidget();
        if (!now || !open.window->isAncestorOf(now))
            break;
        if (auto* field = qobject_cast<QLineEdit*>(now); field && plainEdit(field))
            for (const Qt::Key key :
                 {Qt::Key_Home, Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Shift})
                QTest::keyClick(field, key);
        tabOn(now);
        open.rig->settle();
        QVERIFY2(open.frames().empty(),
                 (where(open.window, now) + " sent a frame when passed").constData());
        QVERIFY2(open.boxes().isEmpty(),
                 (where(open.window, now) + " showed a box when passed").constData());
    }
}

namespace {
enum class Leave { ByTab, ByWindow, ByOtherTab };

// The hex byte fields of the window the user can type into now, in creation order.
QList<HexByteEdit*> byteFields(QWidget* window) {
    QList<HexByteEdit*> fields;
    for (QLineEdit* edit : typableEdits(window))
        if (auto* field = qobject_cast<HexByteEdit*>(edit); field && field->digits() == 2)
            fields << field;
    return fields;
}

// Types `typed` into each byte field of a freshly opened window in turn and leaves it `how`
// (by Tab where the field is on no tab page); the writes of the typed value, field by field.
QList<QPair<QByteArray, int>> writesLeaving(const QString& program, int index, Leave how,
                                            const char* typed) {
    OpenedWindow open(program, index);
    autoWriteOn(open.window);
    QWidget elsewhere; // another window of the desktop
    elsewhere.resize(100, 100);
    const auto value = static_cast<std::uint8_t>(QByteArray(typed).toUInt(nullptr, 16));
    QList<QPair<QByteArray, int>> writes;
    for (HexByteEdit* field : byteFields(open.window)) {
        if (!field->isVisible())
            continue;
        focus(open, field);
        open.forget();
        typeInto(field, typed);
        int other = 0;
        QTabBar* bar = how == Leave::ByOtherTab ? otherTab(open.window, field, &other) : nullptr;
        if (bar) {
            const int back = bar->currentIndex();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
            open.rig->settle();
            writes << qMakePair(where(open.window, field), writesOf(open.frames(), value));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(back).center());
            open.rig->settle();
            continue;
        }
        if (how == Leave::ByWindow) {
            elsewhere.show();
            elsewhere.activateWindow();
            QApplication::setActiveWindow(&elsewhere);
            open.rig->settle();
            elsewhere.hide();
            focus(open, field);
        }
        QTest::keyClick(field, Qt::Key_Tab);
        open.rig->settle();
        writes << qMakePair(where(open.window, field), writesOf(open.frames(), value));
    }
    return writes;
}
} // namespace

void TypedFieldsTest::leavingWritesOnce() {
    QFETCH(QString, program);
    QFETCH(int, index);
    // One digit, which leaving completes, and two, which the change itself may write.
    for (const char* typed : {"7", "5A"}) {
        const auto byTab = writesLeaving(program, index, Leave::ByTab, typed);
        for (const auto& [field, writes] : byTab)
            QVERIFY2(writes <= 1, (field + " wrote " + typed + " more than once").constData());
        for (const Leave how : {Leave::ByWindow, Leave::ByOtherTab}) {
            const auto other = writesLeaving(program, index, how, typed);
            QCOMPARE(other.size(), byTab.size());
            for (int n = 0; n < other.size(); ++n)
                QVERIFY2(other[n].second == byTab[n].second,
                         (other[n].first + " wrote " + typed + " " +
                          QByteArray::number(other[n].second) + " times, not " +
                          QByteArray::number(byTab[n].second) + " as by Tab, when left " +
                          (how == Leave::ByWindow ? "for another window" : "by another tab"))
                             .constData());
        }
    }
}

void TypedFieldsTest::badEntryShowsOneBox() {
    OPEN_CATALOG_ROW(open);
    autoWriteOn(open.window);
    QGuiApplication::clipboard()->setText(QStringLiteral("G1"));
    for (QLineEdit* field : typableEdits(open.window)) {
        if (!field->isVisible())
            continue;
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
        if (hex && hex->digits() == 2 && hex->changeHandling())
            QVERIFY2(open.boxes().size() == 1,
                     (name + ": " + open.boxes().join('|').toUtf8()).constData());
        else
            QVERIFY2(open.boxes().size() <= 1,
                     (name + ": " + open.boxes().join('|').toUtf8()).constData());
        QVERIFY2(open.frames().empty(), (name + " sent a frame for G1").constData());
        const QSignalBlocker quiet(field);
        field->setText(before);
    }
}

QTEST_MAIN(TypedFieldsTest)
#include "typed_fields_qtest.moc"
