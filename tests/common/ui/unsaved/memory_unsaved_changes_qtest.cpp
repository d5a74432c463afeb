// No change to a memory window's image is closed away unasked: over every memory window of both
// programs' catalogs and every command by which the user changes the image (typing into the hex
// grid or the character grid, Fill (also over a range whose first byte holds the value already),
// Copy Block and both patterns), File > Close after the change asks "Save changes?" (Yes, No,
// Cancel). Cancel keeps the window and its change, No closes it.
// A command that leaves the image as it was (a pattern on a one-row image) leaves nothing to ask
// about: the window closes at once.

#include "ImageWindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <vector>

namespace {

// Types `keys` into cell (row 0, `column`) of `grid` as the user does, then Enter.
void typeInto(MemoryGridView* grid, int column, const QString& keys) {
    grid->window()->activateWindow();
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentIndex(grid->model()->index(0, column));
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void trigger(QWidget& window, const char* name) {
    if (auto* action = window.findChild<QAction*>(QString::fromLatin1(name)))
        action->trigger();
}

// A command that changes the image; `run` returns false when the window has no such command.
struct Change {
    const char* name;
    bool pattern;
    std::function<bool(MemoryWindowView&)> run;
};

const std::vector<Change>& changes() {
    static const std::vector<Change> rows{
        {"typing into the hex grid", false,
         [](MemoryWindowView& w) {
             typeInto(w.stgMemory(), 2, QStringLiteral("12"));
             return true;
         }},
        {"typing into the character grid", false,
         [](MemoryWindowView& w) {
             if (!w.stgText())
                 return false;
             typeInto(w.stgText(), 3, QStringLiteral("A"));
             return true;
         }},
        {"Fill", false,
         [](MemoryWindowView& w) {
             fillFirstRow(w, "00");
             return true;
         }},
        // Byte 0 holds 5A already (put there before every change), the bytes after it do not.
        {"Fill over a range whose first byte holds the value", false,
         [](MemoryWindowView& w) {
             fillFirstRow(w, "5A");
             return true;
         }},
        {"Copy Block", false,
         [](MemoryWindowView& w) {
             if (!w.viewOptions().copyCommands)
                 return false;
             w.edtCopyStart->setText(QStringLiteral("0"));
             w.edtCopyEnd->setText(QStringLiteral("0"));
             w.edtTargetStart->setText(QStringLiteral("8"));
             w.btnCopy->click();
             return true;
         }},
        {"Checkerboard", true,
         [](MemoryWindowView& w) {
             trigger(w, w.viewOptions().checkerName);
             return true;
         }},
        {"Inverted Checkerboard", true,
         [](MemoryWindowView& w) {
             trigger(w, w.viewOptions().invCheckerName);
             return true;
         }},
    };
    return rows;
}

std::vector<std::uint8_t> bytesOf(const MemoryWindowView& w) {
    const auto bytes = w.image()->bytes();
    return {bytes.begin(), bytes.end()};
}

// A cell editor of the hex grid opened on byte 2, as a double click opens it; nothing typed.
void openCellEditor(MemoryWindowView& w) {
    MemoryGridView* grid = w.stgMemory();
    grid->window()->activateWindow();
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::MouseFocusReason);
    const QModelIndex cell = grid->model()->index(0, 2);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
}

// The cell editor left with Enter, as it is.
void leaveCellEditor(MemoryWindowView& w) {
    if (auto* editor = w.stgMemory()->findChild<QLineEdit*>(QStringLiteral("stgMemoryEditor")))
        QTest::keyClick(editor, Qt::Key_Return);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray asBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Something the user does that leaves every byte as it was.
struct NoChange {
    const char* name;
    // Returns what went wrong on the way; empty when nothing did.
    std::function<QString(MemoryWindowView&, CatalogWindows&)> run;
};

const std::vector<NoChange>& noChanges() {
    static const std::vector<NoChange> rows{
        {"a cell editor opened and left without typing",
         [](MemoryWindowView& w, CatalogWindows&) {
             openCellEditor(w);
             leaveCellEditor(w);
             return QString();
         }},
        {"Read All with a cell editor open",
         [](MemoryWindowView& w, CatalogWindows& rig) {
             openCellEditor(w);
             w.btnRead->click();
             rig.settle();
             const auto read = bytesOf(w);
             leaveCellEditor(w);
             // The editor took the byte read: leaving it puts back nothing older.
             return bytesOf(w) == read ? QString()
                                       : QStringLiteral("leaving the editor undid what was read");
         }},
        {"a Fill with the bytes the range holds",
         [](MemoryWindowView& w, CatalogWindows&) {
             fillFirstRow(w, "FF");
             return QString();
         }},
    };
    return rows;
}

} // namespace

class MemoryUnsavedChangesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void closeAsksAfterEveryChange_data() { addCatalogRows(holdsImage); }
    void closeAsksAfterEveryChange();
    void openAsksAboutChanges_data() { addCatalogRows(holdsImage); }
    void openAsksAboutChanges();
    void noChangeOfAByteAsksNothing_data() { addCatalogRows(holdsImage); }
    void noChangeOfAByteAsksNothing();

private:
    static QString changeThenClose(OpenedWindow& open, const Change& change, int& ran);
    QTemporaryDir settings_;
};

// What went wrong with `change` in the row's window; empty when nothing did.
QString MemoryUnsavedChangesTest::changeThenClose(OpenedWindow& open, const Change& change,
                                                  int& ran) {
    if (!open.window)
        open.reopen();
    open.rig->dialogs().answers.clear(); // none left over from a change before
    auto* view = qobject_cast<MemoryWindowView*>(open.window.data());
    if (!view)
        return QStringLiteral("not a memory window");
    // A byte for Copy Block to carry, put there as a read from the chip would.
    view->image()->setByte(0, 0x5A);
    const std::vector<std::uint8_t> before = bytesOf(*view);
    if (!change.run(*view))
        return {};
    ++ran;
    open.rig->settle();
    const bool changed = bytesOf(*view) != before;
    if (!changed && !(change.pattern && view->image()->rows() < 2))
        return QStringLiteral("the image did not change");

    open.forget();
    open.rig->dialogs().answers.push_back(QMessageBox::Cancel);
    trigger(*view, "mnuClose");
    open.rig->settle();
    const auto& asked = open.rig->dialogs().messages;
    if (!changed) {
        if (!asked.empty())
            return QStringLiteral("asked ") + open.boxes().join('|') + " after no change";
        if (!QTest::qWaitFor([&] { return !open.window; }))
            return QStringLiteral("did not close");
        return {};
    }
    if (asked.size() != 1 || asked[0].text != QLatin1String("Save changes?") ||
        asked[0].buttons != (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel))
        return QStringLiteral("closed with the boxes [") + open.boxes().join('|') + "]";
    if (!open.window || bytesOf(*view) == before)
        return QStringLiteral("Cancel did not keep the change");

    open.forget();
    open.rig->dialogs().answers.push_back(QMessageBox::No);
    trigger(*view, "mnuClose");
    open.rig->settle();
    if (!QTest::qWaitFor([&] { return !open.window; }))
        return QStringLiteral("No did not close it");
    return {};
}

void MemoryUnsavedChangesTest::closeAsksAfterEveryChange() {
    OPEN_CATALOG_ROW(open);
    const QByteArray window = windowName(open.window);
    QStringList faults;
    int ran = 0;
    for (const Change& change : changes())
        if (const QString fault = changeThenClose(open, change, ran); !fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(QLatin1String(change.name), fault);
    QVERIFY2(faults.isEmpty(),
             (window + " (" + open.name() + "): " + faults.join("; ").toUtf8()).constData());
    // Every window offers at least typing into its hex grid, Fill and the two patterns.
    QVERIFY2(ran >= 4, open.name().constData());
}

// File > Open over changes asks the question of Close: Yes saves them (Save As) and opens, No
// opens, Cancel opens nothing; a save that does not happen opens nothing either.
void MemoryUnsavedChangesTest::openAsksAboutChanges() {
    OPEN_CATALOG_ROW(open);
    auto* view = qobject_cast<MemoryWindowView*>(open.window.data());
    QVERIFY2(view, (open.name() + ": not a memory window").constData());
    ScriptedDialogs& dialogs = open.rig->dialogs();
    QTemporaryDir folder;
    // The file offered: a .bin image of the window's size (.bin is filter 1 in every memory
    // window), every byte A5.
    const QString image = folder.filePath(QStringLiteral("image.bin"));
    const std::vector<std::uint8_t> imageBytes(view->image()->size(), 0xA5);
    {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(asBytes(imageBytes));
    }
    enum class Then { Kept, Opened, SavedThenOpened };
    const struct {
        const char* name;
        QMessageBox::StandardButton answer;
        bool saveChosen;
        Then then;
    } cases[] = {
        {"Cancel", QMessageBox::Cancel, false, Then::Kept},
        {"No", QMessageBox::No, false, Then::Opened},
        {"Yes, saved", QMessageBox::Yes, true, Then::SavedThenOpened},
        {"Yes, save dialog cancelled", QMessageBox::Yes, false, Then::Kept},
    };
    QStringList faults;
    for (const auto& c : cases) {
        fillFirstRow(*view, "00"); // a change over FF and over A5 alike
        open.rig->settle();
        const std::vector<std::uint8_t> changed = bytesOf(*view);
        const QString saved = folder.filePath(QStringLiteral("saved %1.bin").arg(c.name));
        open.forget();
        dialogs.answers = {c.answer};
        dialogs.files.clear();
        if (c.answer == QMessageBox::Yes)
            dialogs.files.push_back(c.saveChosen ? FileDialogResult{saved, 1} : FileDialogResult{});
        dialogs.files.push_back({image, 1});
        trigger(*view, "mnuOpen");
        open.rig->settle();
        const auto& asked = dialogs.messages;
        QString fault;
        if (asked.size() != 1 || asked[0].text != QLatin1String("Save changes?") ||
            asked[0].buttons != (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel))
            fault = QStringLiteral("asked [") + open.boxes().join('|') + "]";
        else if (c.then == Then::Kept && bytesOf(*view) != changed)
            fault = QStringLiteral("the file took the place of the changes");
        else if (c.then == Then::Kept && !view->MemoryModified)
            fault = QStringLiteral("the changes are no longer marked as unsaved");
        else if (c.then != Then::Kept && bytesOf(*view) != imageBytes)
            fault = QStringLiteral("the file was not opened");
        else if (c.then == Then::SavedThenOpened && fileBytes(saved) != asBytes(changed))
            fault = QStringLiteral("the changes were not saved first");
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(QLatin1String(c.name), fault);
    }
    view->MemoryModified = false; // the rig closes its windows unasked
    QVERIFY2(
        faults.isEmpty(),
        (windowName(view) + " (" + open.name() + "): " + faults.join("; ").toUtf8()).constData());
}

// Only a change of a byte is a change: what leaves every byte as it was leaves nothing to ask
// about when the window closes.
void MemoryUnsavedChangesTest::noChangeOfAByteAsksNothing() {
    OPEN_CATALOG_ROW(open);
    const QByteArray window = windowName(open.window);
    QStringList faults;
    for (const NoChange& change : noChanges()) {
        if (!open.window)
            open.reopen();
        auto* view = qobject_cast<MemoryWindowView*>(open.window.data());
        QVERIFY2(view, (open.name() + ": not a memory window").constData());
        if (const QString fault = change.run(*view, *open.rig); !fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(QLatin1String(change.name), fault);
        open.rig->settle();
        open.forget();
        open.rig->dialogs().answers = {QMessageBox::Cancel};
        trigger(*view, "mnuClose");
        open.rig->settle();
        if (!open.rig->dialogs().messages.empty()) {
            faults << QStringLiteral("%1: asked [%2]")
                          .arg(QLatin1String(change.name), open.boxes().join('|'));
            view->MemoryModified = false;
            trigger(*view, "mnuClose");
        }
        if (!QTest::qWaitFor([&] { return !open.window; }))
            faults << QStringLiteral("%1: did not close").arg(QLatin1String(change.name));
    }
    QVERIFY2(faults.isEmpty(),
             (window + " (" + open.name() + "): " + faults.join("; ").toUtf8()).constData());
}

QTEST_MAIN(MemoryUnsavedChangesTest)
#include "memory_unsaved_changes_qtest.moc"
