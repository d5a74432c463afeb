// A typed cell keeps every digit, over every editable grid of every window and of the editors it
// opens (the expert modes' message and sequence editors): two keys typed into a cell, then Enter,
// leave both characters in the cell (a cell of one character, the one typed last), in a cell of
// each editor and width a grid's columns have. How many characters a cell holds is its own format,
// the text it shows before it is typed into ("FF": two, ".": one, empty: any number), never the
// limit of the editor that edits it.

#include "support/CatalogWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// Opens the editors a window opens for editing: a key in its message grid opens the message
// editor, a double click on its sequence the sequence editor.
void openEditors(OpenedWindow& open) {
    if (auto* grid = open.window->findChild<QWidget*>(QStringLiteral("grdData")))
        QTest::keyClick(grid, Qt::Key_1);
    if (auto* sequence = open.window->findChild<QWidget*>(QStringLiteral("edtSequence")))
        QTest::mouseDClick(sequence, Qt::LeftButton);
    open.rig->settle();
}

// The cells of `view` to type into: in each shown column, the first editable cell of the first
// rows, one for each cell editor and width the columns have.
QList<QModelIndex> cellsOfEachFormat(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    const auto* table = qobject_cast<const QTableView*>(view);
    QList<QPair<const QAbstractItemDelegate*, int>> formats;
    QList<QModelIndex> cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table && table->isColumnHidden(column))
            continue;
        for (int row = 0; row < std::min(model->rowCount(), 4); ++row) {
            const QModelIndex index = model->index(row, column);
            if (!(model->flags(index) & Qt::ItemIsEditable))
                continue;
            const QPair<const QAbstractItemDelegate*, int> format(
                view->itemDelegateForIndex(index), int(index.data(Qt::EditRole).toString().size()));
            if (!formats.contains(format)) {
                formats << format;
                cells << index;
            }
            break;
        }
    }
    return cells;
}
} // namespace

class TypedCellsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void cellKeepsEveryDigit_data() { addCatalogRows(); }
    void cellKeepsEveryDigit();

private:
    QTemporaryDir settings_;
};

void TypedCellsTest::cellKeepsEveryDigit() {
    OPEN_CATALOG_ROW(open);
    openEditors(open);
    for (QAbstractItemView* view : open.window->findChildren<QAbstractItemView*>()) {
        // (Views without a name are parts of Qt's own widgets, a calendar's.)
        if (!view->isVisible() || !view->model() || view->objectName().isEmpty() ||
            view->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        for (const QModelIndex& cell : cellsOfEachFormat(view)) {
            const QByteArray name = where(open.window, view);
            const int width = int(cell.data(Qt::EditRole).toString().size());
            const QString expected = width == 1 ? QStringLiteral("2") : QStringLiteral("12");
            view->window()->activateWindow();
            QApplication::setActiveWindow(view->window());
            view->setFocus(Qt::MouseFocusReason);
            view->setCurrentIndex(cell);
            open.rig->settle();
            for (const Qt::Key key : {Qt::Key_1, Qt::Key_2}) {
                QWidget* target = QApplication::focusWidget();
                QVERIFY2(target, (name + ": no focus").constData());
                QTest::keyClick(target, key);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            open.rig->settle();
            // A cell of one character holds the character typed last.
            const QString kept = cell.data(Qt::EditRole).toString().trimmed();
            QVERIFY2(kept == expected,
                     (name + " column " + QByteArray::number(cell.column()) + " kept \"" +
                      kept.toUtf8() + "\" of 1 and 2, not \"" + expected.toUtf8() +
                      "\": its cells hold " +
                      (width ? QByteArray::number(width) : QByteArray("any number of")) +
                      " characters")
                         .constData());
        }
    }
}

QTEST_MAIN(TypedCellsTest)
#include "typed_cells_qtest.moc"
