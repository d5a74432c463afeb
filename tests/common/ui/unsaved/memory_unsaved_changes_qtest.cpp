// No change to a memory window's image is closed away unasked: over every memory window of both
// programs' catalogs and every command by which the user changes the image (typing into the hex
// grid or the character grid, Fill, Copy Block and both patterns), File > Close after the change
// asks "Save changes?" (Yes, No, Cancel). Cancel keeps the window and its change, No closes it.
// A command that leaves the image as it was (a pattern on a one-row image) leaves nothing to ask
// about: the window closes at once.

#include "support/CatalogWindows.h"
#include "ui/memory/MemoryWindowView.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <vector>

namespace {

// The windows that hold a chip's image (the flash programmer streams a file and holds none).
bool holdsImage(const CatalogWindow& entry) {
    static const QStringList classes{"TfrmSmallEE", "TfrmSmallRAM", "TfrmEEPROM", "TfrmLargeRAM",
                                     "Tfrm3saEEPROM"};
    return classes.contains(entry.windowClass);
}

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
             w.fillFrom->setText(QStringLiteral("0"));
             w.fillTo->setText(QStringLiteral("F"));
             w.fillWith->setText(QStringLiteral("00"));
             w.btnFill->click();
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

} // namespace

class MemoryUnsavedChangesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void closeAsksAfterEveryChange_data() { addCatalogRows(holdsImage); }
    void closeAsksAfterEveryChange();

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

QTEST_MAIN(MemoryUnsavedChangesTest)
#include "memory_unsaved_changes_qtest.moc"
