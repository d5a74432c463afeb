/*
 * Draws and edits the memory grids. MemoryEditor owns one MemoryImage, a hex grid and optionally a
 * character grid; each grid is a MemoryGridView over a model of that image. MemoryEditor keeps the
 * grids' current cells and scroll positions together and reports the selected address.
 * MemoryGridView paints only the cells in the damaged area through a GridCellDelegate, which
 * copies cached cell pictures, and it can be set busy to stop input and editing. Hex cell keys
 * reach MemoryEditor::hexEditText as they are typed. Character cell keys go straight to
 * MemoryImage::setTypedCharacter, so that delegate commits nothing when its editor closes.
 */
#include "ui/memory/MemoryGrid.h"

#include "ui/blocks/FieldExit.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
// Each editor carries its cell as a QPersistentModelIndex in this dynamic property, so the key
// handlers find the cell later even after the model has changed.
const char* const IndexProperty = "memoryCell";

// Without the property, value<> gives a default persistent index, which converts to an invalid
// QModelIndex; both callers check validity before use.
QModelIndex editorIndex(const QObject* editor) {
    return editor->property(IndexProperty).value<QPersistentModelIndex>();
}
} // namespace

// Both grids' cells: one or two characters, centred, on the view's colours. A 64 KB read
// repaints every visible cell at once, so a cell is copied from a picture kept per text and
// colour (at most 256 values and two colourings per grid) rather than painted through the
// style's general item painting, which lays the text out and works out eliding for every cell
// each time.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QStyle::State state = option.state;
        // Picks the palette group as item views do: disabled first, then active or inactive
        // window.
        const QPalette::ColorGroup group = !(state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
        const bool selected = state & QStyle::State_Selected;
        const qreal ratio = painter->device()->devicePixelRatioF();
        // A change of font, palette or device pixel ratio makes every cached picture stale, so the
        // whole cache is emptied instead of keying on these values.
        if (font_ != option.font || palette_ != option.palette.cacheKey() || ratio_ != ratio) {
            font_ = option.font;
            palette_ = option.palette.cacheKey();
            ratio_ = ratio;
            cells_.clear();
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // Cells of one grid may differ in size (a column widened by hand). The key packs the
        // text (one or two characters), the colouring and the size.
        const QSize size = option.rect.size();
        // The key gives width and height 12 bits each, hence the 0xFFF limit. Longer texts and
        // larger cells are painted the ordinary way, without caching.
        if (text.size() > 2 || size.width() > 0xFFF || size.height() > 0xFFF) {
            QStyledItemDelegate::paint(painter, option, index);
            drawGridLines(painter, option, option.rect);
            return;
        }
        // Bits 0-15 and 16-31 hold the two characters, 32-33 the length, 34 the selection, 35-39
        // the colour group, 40-51 the width and 52-63 the height. Example: "A5", selected, group
        // Normal (0), 28 by 20 pixels gives 0x41 | 0x35<<16 | 2<<32 | 1<<34 | 28<<40 | 20<<52.
        const quint64 key = (text.isEmpty() ? 0u : quint64(text[0].unicode())) |
                            (text.size() > 1 ? quint64(text[1].unicode()) << 16 : 0u) |
                            quint64(text.size()) << 32 | quint64(selected ? 1 : 0) << 34 |
                            quint64(group) << 35 | quint64(size.width()) << 40 |
                            quint64(size.height()) << 52;
        auto it = cells_.find(key);
        if (it == cells_.end()) {
            // The picture is made in device pixels and told its ratio, so the drawing below uses
            // logical coordinates and stays sharp on high-density screens.
            QPixmap cell(size * ratio);
            cell.setDevicePixelRatio(ratio);
            QPainter p(&cell);
            p.fillRect(
                QRect(QPoint(), size),
                option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
            p.setFont(font_);
            p.setPen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            // One pixel narrower and lower, so the centred text leaves out the grid line column
            // and row.
            const QRect inside(QPoint(), size - QSize(1, 1));
            p.drawText(inside, Qt::AlignCenter, text);
            drawGridLines(&p, option, QRect(QPoint(), size));
            p.end();
            it = cells_.insert(key, cell);
        }
        painter->drawPixmap(option.rect.topLeft(), *it);
        // The focus frame is not part of the key. It is drawn over the copied picture, so moving
        // the focus creates no new pictures.
        if (state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Assigns only the QStyleOption part, giving the focus option the cell's state and
            // palette.
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect.adjusted(0, 0, -1, -1);
            // Shown whether the focus came by key or by mouse, as item views show it.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor =
                option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

    // An editor leaves the cell's grid lines visible.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    }

private:
    // The table's grid lines at the cell's right and bottom edges, in the style's grid colour.
    static void drawGridLines(QPainter* painter, const QStyleOptionViewItem& option,
                              const QRect& cell) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QColor colour = QColor::fromRgba(static_cast<QRgb>(
            style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
        // The vertical line takes the full height, so the horizontal one stops one pixel short and
        // the corner is painted only once.
        painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), colour);
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width() - 1, 1), colour);
    }

    // Mutable because paint is const, yet the cache is filled while painting.
    mutable QFont font_;
    mutable qint64 palette_ = 0;
    mutable qreal ratio_ = 0;
    mutable QHash<quint64, QPixmap> cells_;
};

// The hex cells' editor: two hex digits, upper case.
class HexCellDelegate : public GridCellDelegate {
public:
    // The owner also becomes the delegate's QObject parent, so the delegate lives as long as the
    // editor widget it reports to.
    HexCellDelegate(MemoryEditor* owner) : GridCellDelegate(owner), owner_(owner) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("stgMemoryEditor"));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        limitTyping(edit, {.characters = 2,
                           .accept = [](QChar c) { return isHexKey(c) || c == QLatin1Char(' '); }});
        edit->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
        // owner_ is the connection's context, so the connection ends when either the edit or the
        // owner is destroyed. Each keystroke reaches hexEditText, so the image changes as the user
        // types.
        QObject::connect(edit, &QLineEdit::textEdited, owner_, [this, edit](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int cursor = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(cursor);
            }
            // The cell comes from the persistent index stored on the editor, so it still names the
            // right cell after model changes.
            owner_->hexEditText(editorIndex(edit), upper);
        });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // After hexEditText writes a byte, the view may hand the new data back to the open editor.
        // Setting an equal text again would move the cursor to the end in mid-typing.
        if (edit->text() != text)
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Used when the editor is committed, for example on leaving the cell or when setBusy
        // commits it.
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

protected:
    // Activating another window leaves the cell being edited as it is; it is completed when the
    // focus moves on inside the window.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Returning false without calling the base filter keeps QStyledItemDelegate from
        // committing and closing the editor on this focus loss.
        if (event->type() == QEvent::FocusOut &&
            !leavesField(static_cast<QWidget*>(object), static_cast<QFocusEvent*>(event)))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    MemoryEditor* owner_;
};

// The character cells' editor: every printable key gives the byte its code at once.
class CharCellDelegate : public GridCellDelegate {
public:
    CharCellDelegate(MemoryImage* image, QObject* parent)
        : GridCellDelegate(parent), image_(image) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("stgTextEditor"));
        limitTyping(edit, {.characters = 1});
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    }

    // The bytes were written as the keys came.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Printable here means a code of 32 or more, DEL excluded, typed without Ctrl or Alt.
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() != 127 &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // A character that does not fit one byte is not taken.
                if (text[0].unicode() <= 0xFF) {
                    const QModelIndex index = editorIndex(object);
                    if (index.isValid())
                        image_->setTypedCharacter(MemoryGridModel::addressOf(index), text[0]);
                }
                // The key is swallowed even when nothing is written, so the line edit itself never
                // receives the character.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    MemoryImage* image_;
};

MemoryGridView::MemoryGridView(MemoryGridModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Scrolling by row makes a scroll bar's value a row number, which lets MemoryEditor copy
    // values between the two grids.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // The cells draw the grid lines themselves, as part of their cached pictures.
    setShowGrid(false);
    // The row height is fixed at the font's height plus 4 pixels, and the cell cache keys on that
    // size.
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // The filter sits on both the viewport and the view itself: mouse events arrive at the
    // viewport and key events at the view, and setBusy must block both.
    viewport()->installEventFilter(this);
    installEventFilter(this);
}

void MemoryGridView::paintEvent(QPaintEvent* event) {
    QAbstractItemDelegate* delegate = itemDelegate();
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    // The fast path relies on the delegate painting the whole cell, grid lines included. Any other
    // delegate, or an empty model, gets QTableView's own painting.
    if (!dynamic_cast<GridCellDelegate*>(delegate) || rows == 0 || columns == 0) {
        QTableView::paintEvent(event);
        return;
    }
    const QRect area = event->rect();
    // rowAt and columnAt give -1 outside the cells. For example, a damaged area reaching below the
    // last row paints down to row rows - 1.
    const int firstRow = std::max(rowAt(area.top()), 0);
    int lastRow = rowAt(area.bottom());
    if (lastRow < 0)
        lastRow = rows - 1;
    const int firstColumn = std::max(columnAt(area.left()), 0);
    int lastColumn = columnAt(area.right());
    if (lastColumn < 0)
        lastColumn = columns - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Selection and focus are removed from the view's option here and set again for each cell
    // below.
    const QStyle::State base = option.state & ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QModelIndex current = currentIndex();
    // The focus frame goes only on the current cell, and only while the view or its viewport has
    // the focus.
    const bool focused = hasFocus() || viewport()->hasFocus();
    QItemSelectionModel* selection = selectionModel();
    QPainter painter(viewport());
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = rowViewportPosition(r);
        const int h = rowHeight(r);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const QModelIndex index = model_->index(r, c);
            option.rect = QRect(columnViewportPosition(c), y, columnWidth(c), h);
            option.state = base;
            if (selection && selection->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focused && index == current)
                option.state |= QStyle::State_HasFocus;
            // Each cell meeting the damaged rectangle is painted through the delegate; with the
            // view's grid off, the grid lines come from the cell pictures.
            delegate->paint(&painter, option, index);
        }
    }
}

void MemoryGridView::setBusy(bool busy) {
    // A repeated call with the same value returns here, so the saved triggers are never
    // overwritten with NoEditTriggers.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        triggers_ = editTriggers();
        setEditTriggers(NoEditTriggers);
        // Open editors are line edits on the viewport. Each is committed before closing, so a
        // half-typed cell is written rather than lost.
        for (auto* editor : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    } else {
        setEditTriggers(triggers_);
    }
}

bool MemoryGridView::eventFilter(QObject* watched, QEvent* event) {
    // While busy, mouse, key, wheel and context-menu events on the view and its viewport are
    // swallowed; painting and all other events still pass.
    if (busy_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

MemoryEditor::MemoryEditor(const MemoryGridOptions& options, QWidget* parent)
    : QWidget(parent), options_(options) {
    // The image is owned by this widget and shared by both models and the character delegate.
    image_ = new MemoryImage(this);
    hexModel_ = new HexGridModel(image_, this);
    hexView_ = new MemoryGridView(hexModel_, this);
    hexView_->setObjectName(QStringLiteral("stgMemory"));
    hexView_->setToolTip(QStringLiteral("Enter a single two digit Hex number into each cell"));
    hexView_->setItemDelegate(new HexCellDelegate(this));
    // The widths asked for, or what the font needs so that no byte is cut short.
    const QFontMetrics metrics = hexView_->fontMetrics();
    // Example: if "DD" measures 14 pixels, a column is at least 22 wide, whatever smaller width
    // the options asked for.
    options_.columnWidth = std::max(options.columnWidth, metrics.horizontalAdvance("DD") + 8);
    options_.rowHeaderWidth =
        std::max(options.rowHeaderWidth, metrics.horizontalAdvance("DDD") + 10);
    hexView_->horizontalHeader()->setDefaultSectionSize(options_.columnWidth);
    hexView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    hexView_->verticalHeader()->setFixedWidth(options_.rowHeaderWidth);
    hexView_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(hexView_);

    // The character grid, its links and the focus watch exist only with this option. selected and
    // focusChanged test textView_ before use.
    if (options.textGrid) {
        textModel_ = new TextGridModel(image_, this);
        textView_ = new MemoryGridView(textModel_, this);
        textView_->setObjectName(QStringLiteral("stgText"));
        textView_->setToolTip(QStringLiteral("Enter a single ASCII character into each cell"));
        textView_->setItemDelegate(new CharCellDelegate(image_, this));
        textView_->verticalHeader()->hide();
        textView_->horizontalHeader()->setMinimumSectionSize(12);
        // The character grid's columns stretch to fill whatever width the splitter gives it.
        textView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        splitter_->addWidget(textView_);
        splitter_->setStretchFactor(0, 0);
        splitter_->setStretchFactor(1, 1);

        // The grids scroll together.
        QScrollBar* hexBar = hexView_->verticalScrollBar();
        QScrollBar* textBar = textView_->verticalScrollBar();
        // The equality test stops the two connections from setting each other back and forth.
        connect(hexBar, &QScrollBar::valueChanged, textBar, [textBar](int v) {
            if (textBar->value() != v)
                textBar->setValue(v);
        });
        connect(textBar, &QScrollBar::valueChanged, hexBar, [hexBar](int v) {
            if (hexBar->value() != v)
                hexBar->setValue(v);
        });
        connect(textView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid())
                        selected(MemoryGridModel::addressOf(current), false);
                });
        // The connection is kept so the destructor can cut it before the child widgets go.
        focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget*, QWidget* now) { focusChanged(now); });
    }
    connect(hexView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    selected(MemoryGridModel::addressOf(current), true);
            });
    // The hex grid keeps its natural width; the character grid takes the rest.
    const int hexWidth = options_.rowHeaderWidth + 16 * options_.columnWidth +
                         hexView_->verticalScrollBar()->sizeHint().width() +
                         2 * hexView_->frameWidth() + 2;
    hexView_->setMinimumWidth(hexWidth);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
}

MemoryEditor::~MemoryEditor() {
    // The grids lose the focus while the widget goes; that is no news any more.
    disconnect(focusWatch_);
}

void MemoryEditor::setDataRows(int dataRows) {
    image_->resetRows(dataRows, 0xFF);
}

QString MemoryEditor::addressText(std::size_t address) const {
    return hexByte(static_cast<std::uint32_t>(address), options_.addressDigits);
}

void MemoryEditor::moveTo(std::size_t address) {
    // An address outside the image is ignored, so OK in the dialog with a too-large value moves
    // nothing.
    if (address >= image_->size())
        return;
    const QModelIndex index = hexModel_->indexOf(address);
    // Setting the index that is already current emits no currentChanged, so selected is called
    // directly; the labels still update and addressSelected is still emitted.
    if (hexView_->currentIndex() == index)
        selected(address, true);
    else
        hexView_->setCurrentIndex(index);
    hexView_->scrollTo(index);
}

void MemoryEditor::selected(std::size_t address, bool fromHex) {
    // Null entries are skipped.
    for (const auto& label : addressLabels_)
        if (label)
            label->setText(addressText(address));
    // Setting the other grid's current cell calls selected again through currentChanged, and
    // syncing_ stops that inner call from setting the first grid back. Example: a click in the hex
    // grid moves the character grid, whose currentChanged re-enters here with fromHex false but
    // leaves the hex grid alone.
    if (!syncing_) {
        syncing_ = true;
        // hexSelectsText decides whether hex moves carry over into the character grid; moves in
        // the character grid always carry over into hex.
        if (fromHex && textView_ && options_.hexSelectsText)
            textView_->setCurrentIndex(textModel_->indexOf(address));
        else if (!fromHex)
            hexView_->setCurrentIndex(hexModel_->indexOf(address));
        syncing_ = false;
    }
    emit addressSelected(address);
}

void MemoryEditor::hexEditText(const QModelIndex& index, const QString& text) {
    // What was typed is the user's change as soon as it stands for another byte, also before it
    // makes a whole one (the cell left now would take it).
    const MemoryImage::UserEdit edit(*image_);
    if (index.isValid()) {
        const std::size_t address = MemoryGridModel::addressOf(index);
        const auto value = HexGridModel::cellValue(text);
        // A lone digit, or one digit with a space, is not written. If its value differs from the
        // byte, the image is only marked changed and keeps the byte until a second digit arrives.
        if (value && text.trimmed().size() >= 2)
            image_->setByte(address, *value);
        else if (value && *value != image_->byte(address))
            image_->markUserChange();
    }
    // Emitted for every edit, including one with an invalid index.
    emit hexTextEdited();
}

void MemoryEditor::focusChanged(QWidget* now) {
    // now is null when the focus leaves the application; an editor inside the character grid
    // counts as the grid.
    const bool inText = now && textView_ && (now == textView_ || textView_->isAncestorOf(now));
    // The signal goes out only when the state flips.
    if (inText != textFocused_) {
        textFocused_ = inText;
        emit textGridFocusChanged(inText);
    }
}
