/*
 * Supplies a line-edit delegate that filters and upper-cases typed characters and commits every
 * keystroke to its cell. Also builds a one-row table that uses the delegate, and gives helpers for
 * finishing a cell's text and for spotting the keys that start editing. Because each key is
 * committed at once, the view hands the text back into the open editor; setEditorData spots this
 * and leaves the editor alone.
 */
#include "ui/blocks/TypedCells.h"

#include "ui/blocks/TypingLimit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

QWidget* FilteredCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    limitTyping(editor, {.characters = maxLength_, .upperCase = true, .accept = accept_});
    // The method is const, but the lambda has to emit commitData on the delegate, so a non-const
    // pointer to it serves as both connection context and emitter.
    auto* self = const_cast<FilteredCellDelegate*>(this);
    // Committing on textEdited writes each keystroke to the model at once instead of only when the
    // editor closes.
    connect(editor, &QLineEdit::textEdited, self,
            [self, editor] { emit self->commitData(editor); });
    return editor;
}

void FilteredCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A new, empty editor on an empty cell also returns here. Nothing is lost, since there would
    // be nothing to select.
    if (line && line->text() == index.data(Qt::EditRole).toString())
        return; // the text typed into it, handed back
    QStyledItemDelegate::setEditorData(editor, index);
    if (line)
        line->selectAll();
}

QTableWidget* typedCellRow(QWidget* parent, const char* name, int cells, int columnWidth,
                           int maxLength, std::function<bool(QChar)> accept) {
    auto* grid = new QTableWidget(1, cells, parent);
    grid->setObjectName(QString::fromLatin1(name));
    QStringList headers;
    for (int i = 1; i <= cells; ++i)
        headers << QString::number(i);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    // The grid is the delegate's parent, so the delegate is deleted with the grid.
    grid->setItemDelegate(new FilteredCellDelegate(maxLength, std::move(accept), grid));
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int i = 0; i < cells; ++i)
        grid->setItem(0, i, new QTableWidgetItem);
    // The height is the header, the single row, both frame edges and a horizontal scroll bar's
    // extent, so the row stays visible when the columns are wider than the view.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + grid->rowHeight(0) +
                         2 * grid->frameWidth() +
                         grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return grid;
}

QString paddedCell(const QString& text, const QString& empty) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return empty;
    // " 7 " becomes "07", and blank text gives `empty`. Longer text such as "123" is kept whole
    // rather than cut to two characters.
    return trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed;
}

bool opensMessageEditor(const QKeyEvent& key) {
    // Shift is not tested, so Shift+A still opens the editor. Keypad digits carry only the keypad
    // modifier and also pass.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // key() reports the letter whatever its case, so this range covers both a and A.
    return (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) ||
           (key.key() >= Qt::Key_A && key.key() <= Qt::Key_F);
}
