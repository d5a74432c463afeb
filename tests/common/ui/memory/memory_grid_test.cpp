// The memory grid pair, its editing commands and the go-to dialog.

#include "ui/frame/DialogSeam.h"
#include "ui/memory/GotoByte.h"
#include "ui/memory/MemoryCommands.h"
#include "ui/memory/MemoryGrid.h"
#include "ui/memory/MemoryModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

namespace {

// Returns the hex cell's display text for a byte address. indexOf() maps the address to its row
// and column, 16 bytes per row.
QString hexCell(const MemoryEditor& editor, std::size_t address) {
    return editor.hexModel()->indexOf(address).data().toString();
}
// The same byte as shown in the character grid.
QString textCell(const MemoryEditor& editor, std::size_t address) {
    return editor.textModel()->indexOf(address).data().toString();
}

// A key that types `c` (QTest takes ASCII only).
void typeChar(QWidget* widget, QChar c) {
    // A key event with key code 0 that carries only text, so the widget receives characters that
    // QTest::keyClick cannot type, such as QChar(0xE9) below.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
}

// The cell editor a key opened (the editors of cells left before wait for their deletion).
QLineEdit* cellEditor() {
    // The editor that a key opens takes the focus, so the focus widget is that editor. The result
    // is null when the focus is not on a line edit.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Byte i holds i, so within 256 bytes every value differs and any misplaced copy becomes visible.
// For example, counting(256)[0x10] is 0x10.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

} // namespace

class MemoryGridTest : public QObject {
    Q_OBJECT
private slots:
    void modelsShowOneImage();
    void cellsPaintTheirBytes();
    void hexCellRules();
    void fillTable();
    void copyTable();
    void patterns();
    void typingIntoHexCell();
    void typingIntoCharacterGrid();
    void selectingAndScrolling();
    void megabyteGrid();
    void gotoTyping();
    void gotoTargetsItsWindow();
};

void MemoryGridTest::modelsShowOneImage() {
    // A new image reads FF everywhere, which shows as "." in the character grid. Headers give the
    // column and row within the grid in one hex digit, so index 15 reads "F" and the text header's
    // 10 reads "A".
    MemoryEditor editor({});
    editor.setDataRows(16);
    QCOMPARE(editor.hexModel()->rowCount(), 16);
    QCOMPARE(editor.hexModel()->columnCount(), 16);
    QCOMPARE(hexCell(editor, 0), QStringLiteral("FF"));
    QCOMPARE(textCell(editor, 0), QStringLiteral("."));
    QCOMPARE(editor.hexModel()->headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("F"));
    QCOMPARE(editor.hexModel()->headerData(15, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("F"));
    QCOMPARE(editor.textModel()->headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("A"));

    // Only bytes 0x20 to 0x7E show as their own character. Control bytes, 0x7F and every byte
    // above it show ".".
    const struct {
        std::uint8_t value;
        const char* hex;
        const char* text;
    } cells[] = {{0x00, "00", "."}, {0x1F, "1F", "."}, {0x20, "20", " "}, {0x41, "41", "A"},
                 {0x7E, "7E", "~"}, {0x7F, "7F", "."}, {0xAA, "AA", "."}, {0x55, "55", "U"}};
    // Each value in the table differs from the one before it, starting from FF, so every setByte
    // call gives exactly one dataChanged in the text model.
    QSignalSpy textChanges(editor.textModel(), &QAbstractItemModel::dataChanged);
    for (const auto& c : cells) {
        editor.image()->setByte(0x42, c.value);
        QCOMPARE(hexCell(editor, 0x42), QString::fromLatin1(c.hex));
        QCOMPARE(textCell(editor, 0x42), QString::fromLatin1(c.text));
    }
    QCOMPARE(textChanges.size(), static_cast<qsizetype>(std::size(cells)));
    const auto first = textChanges.front();
    // Address 0x42 is row 4 (0x42 / 16) and column 2 (0x42 % 16), so the first signal names that
    // cell.
    QCOMPARE(first[0].toModelIndex(), editor.textModel()->index(4, 2));
}

// The grids paint cells from pictures kept per text and colouring: a cell shows its byte as it
// is now, a selected cell the highlight, every cell its grid lines.
void MemoryGridTest::cellsPaintTheirBytes() {
    MemoryEditor editor({});
    editor.resize(700, 400);
    editor.setDataRows(4);
    // Four rows of 0x41, with byte 6 different. Cells 4 to 7 are compared because they lie away
    // from the current cell, which would paint differently.
    std::vector<std::uint8_t> bytes(64, 0x41);
    bytes[6] = 0x42; // cells 4 to 7: away from the current cell
    editor.image()->assign(bytes);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    MemoryGridView* view = editor.stgMemory();
    const auto cellImage = [&](std::size_t address) {
        const QRect cell = view->visualRect(editor.hexModel()->indexOf(address));
        return view->viewport()->grab(cell).toImage();
    };
    // Cells with equal bytes paint identical images, and a cell with a different byte paints a
    // different one.
    QCOMPARE(cellImage(4), cellImage(5));
    QVERIFY(cellImage(5) != cellImage(6));
    // After byte 5 becomes 0x42 and the repaint runs, cell 5 matches cell 6 and no longer matches
    // cell 4.
    editor.image()->setByte(5, 0x42);
    QApplication::processEvents();
    QCOMPARE(cellImage(5), cellImage(6));
    QVERIFY(cellImage(4) != cellImage(5));

    const QPalette palette = view->palette();
    const QImage plain = cellImage(7);
    // An unselected cell is filled with the base colour, while its right and bottom edge pixels
    // carry the style's grid line colour.
    QCOMPARE(plain.pixelColor(1, 1), palette.color(QPalette::Active, QPalette::Base));
    QStyleOption viewOption;
    viewOption.initFrom(view);
    // The style hint comes back as an int, which is read as an RGBA value.
    const QColor grid = QColor::fromRgba(static_cast<QRgb>(
        view->style()->styleHint(QStyle::SH_Table_GridLineColor, &viewOption, view)));
    QCOMPARE(plain.pixelColor(plain.width() - 1, 1).rgb(), grid.rgb());
    QCOMPARE(plain.pixelColor(1, plain.height() - 1).rgb(), grid.rgb());

    view->selectionModel()->select(editor.hexModel()->indexOf(7),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    const QImage selected = cellImage(7);
    QVERIFY(selected.pixelColor(2, 2) != plain.pixelColor(2, 2));
    // Whether the active or the inactive highlight colour is used depends on whether the window
    // holds the focus at that moment.
    QVERIFY(selected.pixelColor(2, 2) == palette.color(QPalette::Active, QPalette::Highlight) ||
            selected.pixelColor(2, 2) == palette.color(QPalette::Inactive, QPalette::Highlight));
}

void MemoryGridTest::hexCellRules() {
    const struct {
        const char* text;
        int expected; // -1 refused
    } cases[] = {{"", 0xFF},   {"  ", 0xFF}, {"7", 0x07}, {" a ", 0x0A},
                 {"3c", 0x3C}, {"G1", -1},   {"100", -1}, {"$1", -1}};
    for (const auto& c : cases) {
        const auto value = HexGridModel::cellValue(QString::fromLatin1(c.text));
        QCOMPARE(value ? int(*value) : -1, c.expected);
    }
    MemoryEditor editor({});
    editor.setDataRows(1);
    const QModelIndex cell = editor.hexModel()->index(0, 3);
    // A refused text makes setData() return false and leaves the cell's FF unchanged.
    QVERIFY(!editor.hexModel()->setData(cell, QStringLiteral("XY"), Qt::EditRole));
    QCOMPARE(cell.data().toString(), QStringLiteral("FF"));
    QVERIFY(editor.hexModel()->setData(cell, QStringLiteral("7"), Qt::EditRole));
    QCOMPARE(cell.data().toString(), QStringLiteral("07"));
}

void MemoryGridTest::fillTable() {
    const struct {
        const char* name;
        int rows;
        const char *from, *to, *value;
        bool filled;
        std::size_t first, last; // the bytes that must hold the value
        const char* warning;     // empty: none
        const char* correctedTo;
    } cases[] = {
        {"one cell", 16, "10", "10", "5A", true, 0x10, 0x10, "", nullptr},
        {"up to N - 1", 16, "F0", "FF", "00", true, 0xF0, 0xFF, "", nullptr},
        {"value completed", 16, "0", "0", "7", true, 0, 0, "", nullptr},
        {"to = N", 16, "00", "100", "00", false, 0, 0,
         "The \"To hex address\" must be less than\r256  (0x0FF)", "0FF"},
        {"to below from", 16, "20", "1F", "00", false, 0, 0,
         "The \"From Address\"\rmust be less than\r\"To Address\"", nullptr},
        {"64 KB to = N", 4096, "0", "10000", "00", false, 0, 0,
         "The \"To hex address\" must be less than\r65536  (0xFFFF)", "FFFF"},
        {"empty from", 16, "", "10", "00", false, 0, 0, "'$' is not a valid integer value",
         nullptr},
    };
    // Each case runs on a fresh 0xFF image with its own scripted dialogs, so messages and bytes
    // from one case never reach the next.
    for (const auto& c : cases) {
        ScopedScriptedDialogs seam;
        MemoryImage image;
        image.resetRows(c.rows);
        const auto outcome =
            MemoryCommands::fill(image, nullptr, QString::fromLatin1(c.from),
                                 QString::fromLatin1(c.to), QString::fromLatin1(c.value));
        QVERIFY2(outcome.filled == c.filled, c.name);
        const std::uint8_t value = static_cast<std::uint8_t>(
            HexGridModel::cellValue(QString::fromLatin1(c.value)).value_or(0));
        for (std::size_t a = 0; a < image.size(); ++a) {
            // Bytes outside first to last, and every byte when the fill is refused, must still be
            // FF.
            const bool inside = c.filled && a >= c.first && a <= c.last;
            QVERIFY2(image.byte(a) == (inside ? value : 0xFF), c.name);
        }
        // The messages are joined with '|' so that an extra one would show up; each case expects
        // at most one.
        QCOMPARE(seam.texts().join('|'), QString::fromLatin1(c.warning));
        QCOMPARE(outcome.correctedTo.value_or(QString()),
                 c.correctedTo ? QString::fromLatin1(c.correctedTo) : QString());
    }
}

void MemoryGridTest::copyTable() {
    const struct {
        const char* name;
        const char *start, *end, *target;
        bool copied;
        const char* warning;
    } cases[] = {
        {"overlap forwards", "00", "0F", "08", true, ""},
        {"overlap backwards", "08", "17", "00", true, ""},
        {"last target byte N - 1", "00", "0F", "F0", true, ""},
        {"one byte further", "00", "0F", "F1", false,
         "Copied block extends beyond the maximum EEPROM address.\rEnding address must be less "
         "than 0x0FF"},
        {"end below start", "10", "0F", "00", false,
         "Copy From \"Starting Address\" must be less than Copy From \"Ending Address\""},
        {"source past the end", "F8", "107", "00", false,
         "The block to copy extends beyond the maximum EEPROM address.\rCopy to must not be "
         "above 0x0FF"},
        {"no number", "00", "0F", "", false, "'$' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        ScopedScriptedDialogs seam;
        MemoryImage image;
        image.resetRows(16);
        // Every case starts from the same counting bytes, so the expected image can be built from
        // this unchanged copy.
        const auto before = counting(256);
        image.assign(before);
        const bool copied =
            MemoryCommands::copy(image, nullptr, QString::fromLatin1(c.start),
                                 QString::fromLatin1(c.end), QString::fromLatin1(c.target));
        QVERIFY2(copied == c.copied, c.name);
        QCOMPARE(seam.texts().join('|'), QString::fromLatin1(c.warning));
        std::vector<std::uint8_t> expected = before;
        if (c.copied) {
            // The text is parsed as hex, like the command does. Because the expected bytes come
            // from `before`, not from a copy made in place, an overlapping copy must act as if it
            // read the whole source first.
            const auto s = std::stoul(c.start, nullptr, 16), e = std::stoul(c.end, nullptr, 16),
                       d = std::stoul(c.target, nullptr, 16);
            // The range is inclusive: 00 to 0F copies 16 bytes.
            for (std::size_t i = 0; i <= e - s; ++i)
                expected[d + i] = before[s + i];
        }
        const auto bytes = image.bytes();
        QVERIFY2(std::equal(bytes.begin(), bytes.end(), expected.begin()), c.name);
    }
}

void MemoryGridTest::patterns() {
    MemoryImage one;
    // A one-row image is left as it was by both calls, so every byte is still FF afterwards.
    one.resetRows(1);
    MemoryCommands::checkerboard(one, false);
    MemoryCommands::checkerboard(one, true);
    QVERIFY(std::all_of(one.bytes().begin(), one.bytes().end(), [](auto b) { return b == 0xFF; }));

    for (const bool inverted : {false, true}) {
        MemoryImage image;
        image.resetRows(8);
        MemoryCommands::checkerboard(image, inverted);
        for (std::size_t a = 0; a < image.size(); ++a) {
            // Rows are counted from 0 here, so an even a / 16 is the first, third, fifth or
            // seventh row. Those rows get 0x55 unless inverted, and the rows between get 0xAA.
            const bool oddRow = (a / 16) % 2 == 0; // rows 1, 3, 5, 7 counting from 1
            QCOMPARE(image.byte(a), std::uint8_t(oddRow != inverted ? 0x55 : 0xAA));
        }
        // 0x55 shows as 'U', while 0xAA lies above 0x7E and shows as ".".
        QCOMPARE(image.character(0), QChar(inverted ? '.' : 'U'));
    }
}

void MemoryGridTest::typingIntoHexCell() {
    MemoryEditor editor({});
    editor.setDataRows(16);
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy edited(&editor, &MemoryEditor::hexTextEdited);
    QSignalSpy userChanges(editor.image(), &MemoryImage::edited);
    MemoryGridView* grid = editor.stgMemory();
    QApplication::setActiveWindow(&editor);
    grid->setFocus();
    // Row 0, column 5 is byte address 5.
    grid->setCurrentIndex(editor.hexModel()->index(0, 5));

    // One digit, then leaving the cell: "07" and "." beside it. The digit is the user's change
    // as soon as it is typed (it stands for 07 where FF was), before the cell is left.
    QTest::keyClick(grid, Qt::Key_7);
    auto* cellEdit = cellEditor();
    QVERIFY(cellEdit);
    // The image reports a user change as soon as the first digit is typed.
    QCOMPARE(userChanges.size(), 1);
    QTest::keyClick(cellEdit, Qt::Key_Tab);
    QCOMPARE(hexCell(editor, 5), QStringLiteral("07"));
    QCOMPARE(textCell(editor, 5), QStringLiteral("."));
    // hexTextEdited fires once, when the cell is left, and the image reports a second change at
    // that commit.
    QCOMPARE(edited.size(), 1);
    QCOMPARE(userChanges.size(), 2);
    // The same digit again stands for the byte the cell holds: no change, typed or left.
    grid->setCurrentIndex(editor.hexModel()->index(0, 5));
    QTest::keyClick(grid, Qt::Key_7);
    cellEdit = cellEditor();
    QVERIFY(cellEdit);
    QTest::keyClick(cellEdit, Qt::Key_Tab);
    QCOMPARE(hexCell(editor, 5), QStringLiteral("07"));
    // Typing the value the cell already holds adds no user change, either while typing or when
    // leaving.
    QCOMPARE(userChanges.size(), 2);

    // Two digits set the character cell while the cell is still edited; lower case is raised.
    grid->setCurrentIndex(editor.hexModel()->index(1, 0));
    // Row 1, column 0 is address 16. The character grid shows 'J' for 0x4A while the cell is still
    // being edited.
    QTest::keyClick(grid, '4');
    cellEdit = cellEditor();
    QVERIFY(cellEdit);
    QTest::keyClick(cellEdit, 'a');
    QCOMPARE(textCell(editor, 16), QStringLiteral("J"));
    QCOMPARE(hexCell(editor, 16), QStringLiteral("4A"));
    // The count is cumulative over the whole test, not just this cell.
    QCOMPARE(edited.size(), 4);
    // Emptied and left: FF.
    cellEdit->selectAll();
    QTest::keyClick(cellEdit, Qt::Key_Delete);
    QTest::keyClick(cellEdit, Qt::Key_Return); // commits on the next pass of the event loop
    // QTRY_COMPARE keeps running the event loop until the commit lands.
    QTRY_COMPARE(hexCell(editor, 16), QStringLiteral("FF"));
    // Keys other than hex digits are not taken.
    grid->setCurrentIndex(editor.hexModel()->index(2, 0));
    // 'z' either opens no editor or opens one that refuses the key. Return closes any editor that
    // did open, and address 32 stays FF.
    QTest::keyClick(grid, 'z');
    if (auto* edit = cellEditor())
        QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(hexCell(editor, 32), QStringLiteral("FF"));
}

void MemoryGridTest::typingIntoCharacterGrid() {
    MemoryEditor editor({});
    editor.setDataRows(16);
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy edited(&editor, &MemoryEditor::hexTextEdited);
    QSignalSpy focus(&editor, &MemoryEditor::textGridFocusChanged);
    MemoryGridView* grid = editor.stgText();
    QApplication::setActiveWindow(&editor);
    grid->setFocus();
    // Giving the character grid the focus emits textGridFocusChanged(true) exactly once.
    QCOMPARE(focus.size(), 1);
    QCOMPARE(focus.back()[0].toBool(), true);
    grid->setCurrentIndex(editor.textModel()->index(0, 2));
    // In the character grid a typed key writes its code straight away, so 'A' stores 0x41.
    QTest::keyClick(grid, 'A');
    QCOMPARE(hexCell(editor, 2), QStringLiteral("41"));
    QCOMPARE(textCell(editor, 2), QStringLiteral("A"));
    // Any key is taken, and each key replaces the one before; a character above 127 keeps its
    // look in the character cell.
    auto* cellEdit = cellEditor();
    QVERIFY(cellEdit);
    QTest::keyClicks(cellEdit, QStringLiteral("z"));
    QCOMPARE(hexCell(editor, 2), QStringLiteral("7A"));
    // A character whose code is 0xE9, above 127, is stored as that byte and is shown in the
    // character cell as it was typed.
    typeChar(cellEdit, QChar(0xE9));
    QCOMPARE(hexCell(editor, 2), QStringLiteral("E9"));
    QCOMPARE(textCell(editor, 2), QString(QChar(0xE9)));
    // A character that needs more than a byte is not taken.
    typeChar(cellEdit, QChar(0x20AC));
    QCOMPARE(hexCell(editor, 2), QStringLiteral("E9"));
    // Edits in the character grid never emit hexTextEdited.
    QCOMPARE(edited.size(), 0);
    // The typed character gives way to the byte's own once the byte changes otherwise.
    editor.image()->setByte(2, 0xE9);
    QCOMPARE(textCell(editor, 2), QStringLiteral("."));
    editor.stgMemory()->setFocus();
    // Moving the focus to the hex grid emits false.
    QCOMPARE(focus.back()[0].toBool(), false);
}

void MemoryGridTest::selectingAndScrolling() {
    for (const bool hexSelectsText : {true, false}) {
        MemoryGridOptions options;
        options.addressDigits = 4;
        options.hexSelectsText = hexSelectsText;
        MemoryEditor editor(options);
        QLabel label(QStringLiteral("0000"));
        editor.addAddressLabel(&label);
        editor.setDataRows(256);
        editor.resize(800, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // Row 18, column 3 is 18 × 16 + 3 = 291 = 0x123, shown with 4 digits as "0123". The
        // character grid follows the hex grid only when hexSelectsText is set.
        editor.stgMemory()->setCurrentIndex(editor.hexModel()->index(18, 3));
        QCOMPARE(label.text(), QStringLiteral("0123"));
        QCOMPARE(editor.stgText()->currentIndex() == editor.textModel()->index(18, 3),
                 hexSelectsText);
        // The hex grid always follows the character grid. Row 0xFF, column 15 is address 0xFFF.
        editor.stgText()->setCurrentIndex(editor.textModel()->index(0xFF, 15));
        QCOMPARE(label.text(), QStringLiteral("0FFF"));
        QCOMPARE(editor.stgMemory()->currentIndex(), editor.hexModel()->index(0xFF, 15));

        // The two vertical scroll bars mirror each other in both directions, so both grids show
        // the same top row.
        editor.stgMemory()->verticalScrollBar()->setValue(100);
        QCOMPARE(editor.stgText()->verticalScrollBar()->value(), 100);
        editor.stgText()->verticalScrollBar()->setValue(7);
        QCOMPARE(editor.stgMemory()->verticalScrollBar()->value(), 7);
        QCOMPARE(editor.stgMemory()->rowAt(0), editor.stgText()->rowAt(0));
    }
}

void MemoryGridTest::megabyteGrid() {
    MemoryGridOptions options;
    // 65536 rows × 16 is 1 MiB with no character grid. The row header shows the row number, FFFF
    // for the last row.
    options.textGrid = false;
    options.rowHeaderWidth = 44;
    MemoryEditor editor(options);
    editor.setDataRows(65536);
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.hexModel()->rowCount(), 65536);
    QCOMPARE(editor.hexModel()->headerData(65535, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("FFFF"));
    // 0xFFFFF is the last byte, row 65535, column 15.
    editor.moveTo(0xFFFFF);
    QCOMPARE(editor.stgMemory()->currentIndex(), editor.hexModel()->index(65535, 15));
}

void MemoryGridTest::gotoTyping() {
    ScopedScriptedDialogs seam;
    MemoryEditor editor({});
    editor.setDataRows(256);
    // openFor() stores the dialog in frmGoTo. The maximum 4095 appears in the note as 0x0FFF.
    TfrmGoTo* dialog = TfrmGoTo::openFor(&editor, 4095, nullptr);
    QCOMPARE(frmGoTo.data(), dialog);
    QCOMPARE(dialog->edtNote->text(), QStringLiteral("Note: maximum address = 0x0FFF"));
    QVERIFY(dialog->edtHex->text().isEmpty() && dialog->edtDecimal->text().isEmpty());

    // Hex input is raised to upper case and the decimal edit mirrors it.
    QTest::keyClicks(dialog->edtHex, QStringLiteral("fff"));
    QCOMPARE(dialog->edtHex->text(), QStringLiteral("FFF"));
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("4095"));
    dialog->edtHex->clear();
    // A value above the maximum shows a message and is clamped to the maximum, padded to 4 hex
    // digits.
    QTest::keyClicks(dialog->edtHex, QStringLiteral("1000"));
    QCOMPARE(seam.lastText(), QStringLiteral("Maximum address = 0FFF"));
    QCOMPARE(dialog->edtHex->text(), QStringLiteral("0FFF"));
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("4095"));
    // Only hex keys in the hex edit, only digits in the decimal edit.
    dialog->edtHex->clear();
    QTest::keyClicks(dialog->edtHex, QStringLiteral("1g2"));
    QCOMPARE(dialog->edtHex->text(), QStringLiteral("12"));
    dialog->edtDecimal->clear();
    QTest::keyClicks(dialog->edtDecimal, QStringLiteral("1a9"));
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("19"));
    // Decimal 19 is 0x13, which the hex edit shows padded as "0013".
    QCOMPARE(dialog->edtHex->text(), QStringLiteral("0013"));
    // Deleting every digit.
    QTest::keyClick(dialog->edtDecimal, Qt::Key_Backspace);
    QTest::keyClick(dialog->edtDecimal, Qt::Key_Backspace);
    // Emptying the decimal edit empties the hex edit, but emptying the hex edit sets the decimal
    // edit to 0.
    QCOMPARE(dialog->edtHex->text(), QString());
    QTest::keyClicks(dialog->edtHex, QStringLiteral("5"));
    QTest::keyClick(dialog->edtHex, Qt::Key_Backspace);
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("0"));
    // OK with an empty decimal edit: the conversion error, the dialog stays.
    dialog->edtDecimal->clear();
    dialog->OKBtnClick();
    QCOMPARE(seam.lastText(), QStringLiteral("'' is not a valid integer value"));
    // The conversion error leaves the dialog open. After Cancel, frmGoTo may only turn null on a
    // later pass of the event loop, hence QTRY_VERIFY.
    QVERIFY(frmGoTo);
    dialog->CancelBtnClick();
    QTRY_VERIFY(!frmGoTo);

    // 64 KB: decimal beyond the maximum.
    MemoryEditor big({});
    big.setDataRows(4096);
    dialog = TfrmGoTo::openFor(&big, 65535, nullptr);
    QVERIFY(dialog->edtHex->text().isEmpty());
    // In decimal, 65536 is clamped to 65535, which shows in hex as FFFF.
    QTest::keyClicks(dialog->edtDecimal, QStringLiteral("65536"));
    QCOMPARE(seam.lastText(), QStringLiteral("Maximum address = 65535"));
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("65535"));
    QCOMPARE(dialog->edtHex->text(), QStringLiteral("FFFF"));
    dialog->CancelBtnClick();
    QTRY_VERIFY(!frmGoTo);
}

void MemoryGridTest::gotoTargetsItsWindow() {
    ScopedScriptedDialogs seam;
    MemoryGridOptions options;
    options.addressDigits = 4;
    MemoryEditor ram(options), eeprom(options);
    QLabel ramLabel, eepromLabel;
    ram.addAddressLabel(&ramLabel);
    eeprom.addAddressLabel(&eepromLabel);
    ram.setDataRows(256);     // 4 KB
    eeprom.setDataRows(4096); // 64 KB

    TfrmGoTo* dialog = TfrmGoTo::openFor(&eeprom, 65535, nullptr);
    QTest::keyClicks(dialog->edtDecimal, QStringLiteral("40000"));
    // The RAM window's Go To while the dialog is open: the note stays, the maximum is the RAM's.
    QCOMPARE(TfrmGoTo::openFor(&ram, 4095, nullptr), dialog);
    QCOMPARE(dialog->edtNote->text(), QStringLiteral("Note: maximum address = 0xFFFF"));
    dialog->edtHex->clear();
    QTest::keyClicks(dialog->edtHex, QStringLiteral("123"));
    // 0x123 is 291, which sends the RAM grid to row 18, column 3. The EEPROM window's label stays
    // empty.
    QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("291"));
    dialog->OKBtnClick();
    QTRY_VERIFY(!frmGoTo);
    QCOMPARE(ram.stgMemory()->currentIndex(), ram.hexModel()->index(18, 3));
    QCOMPARE(ramLabel.text(), QStringLiteral("0123"));
    QVERIFY(!eeprom.stgMemory()->currentIndex().isValid() ||
            eeprom.stgMemory()->currentIndex() != eeprom.hexModel()->index(18, 3));
    QCOMPARE(eepromLabel.text(), QString());

    // A value above the new target's maximum goes to its last byte; a closed target is skipped.
    dialog = TfrmGoTo::openFor(&eeprom, 65535, nullptr);
    QTest::keyClicks(dialog->edtDecimal, QStringLiteral("40000"));
    // 40000 was typed under the EEPROM's maximum. Once the target is the RAM window, OK goes to
    // its last byte, 0xFFF.
    TfrmGoTo::openFor(&ram, 4095, nullptr);
    dialog->OKBtnClick();
    QTRY_VERIFY(!frmGoTo);
    QCOMPARE(ramLabel.text(), QStringLiteral("0FFF"));
    {
        auto* gone = new MemoryEditor(options);
        gone->setDataRows(256);
        dialog = TfrmGoTo::openFor(gone, 4095, nullptr);
        // The target is deleted while the dialog is open. Typing and OK still work, and the dialog
        // closes.
        delete gone;
        QTest::keyClicks(dialog->edtDecimal, QStringLiteral("5"));
        dialog->OKBtnClick();
        QTRY_VERIFY(!frmGoTo);
    }
}

QTEST_MAIN(MemoryGridTest)
#include "memory_grid_test.moc"
