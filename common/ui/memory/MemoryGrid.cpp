#include "ui/memory/MemoryGrid.h"

#include "ui/blocks/FieldExit.h"
#include "ui/core/HexText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>

namespace {
const char* const IndexProperty = "memoryCell";

QModelIndex editorIndex(const QObject* editor) {
    return editor->property(IndexProperty).value<QPersistentModelIndex>();
}
} // namespace

// The hex cells' editor: two hex digits, upper case.
class HexCellDelegate : public QStyledItemDelegate {
public:
    HexCellDelegate(MemoryEditor* owner) : QStyledItemDelegate(owner), owner_(owner) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("stgMemoryEditor"));
        edit->setMaxLength(2);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f ]{0,2}")), edit));
        edit->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
        QObject::connect(edit, &QLineEdit::textEdited, owner_, [this, edit](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int cursor = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(cursor);
            }
            owner_->hexEditText(editorIndex(edit), upper);
        });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (edit->text() != text)
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

protected:
    // Activating another window leaves the cell being edited as it is; it is completed when the
    // focus moves on inside the window.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            !leavesField(static_cast<QWidget*>(object), static_cast<QFocusEvent*>(event)))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    MemoryEditor* owner_;
};

// The character cells' editor: every printable key gives the byte its code at once.
class CharCellDelegate : public QStyledItemDelegate {
public:
    CharCellDelegate(MemoryImage* image, QObject* parent)
        : QStyledItemDelegate(parent), image_(image) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("stgTextEditor"));
        edit->setMaxLength(1);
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
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() != 127 &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // A character that does not fit one byte is not taken.
                if (text[0].unicode() <= 0xFF) {
                    const QModelIndex index = editorIndex(object);
                    if (index.isValid())
                        image_->setTypedCharacter(MemoryGridModel::addressOf(index), text[0]);
                }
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
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    viewport()->installEventFilter(this);
    installEventFilter(this);
}

void MemoryGridView::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        triggers_ = editTriggers();
        setEditTriggers(NoEditTriggers);
        for (auto* editor : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    } else {
        setEditTriggers(triggers_);
    }
}

bool MemoryGridView::eventFilter(QObject* watched, QEvent* event) {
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
    image_ = new MemoryImage(this);
    hexModel_ = new HexGridModel(image_, this);
    hexView_ = new MemoryGridView(hexModel_, this);
    hexView_->setObjectName(QStringLiteral("stgMemory"));
    hexView_->setToolTip(QStringLiteral("Enter a single two digit Hex number into each cell"));
    hexView_->setItemDelegate(new HexCellDelegate(this));
    // The widths asked for, or what the font needs so that no byte is cut short.
    const QFontMetrics metrics = hexView_->fontMetrics();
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

    if (options.textGrid) {
        textModel_ = new TextGridModel(image_, this);
        textView_ = new MemoryGridView(textModel_, this);
        textView_->setObjectName(QStringLiteral("stgText"));
        textView_->setToolTip(QStringLiteral("Enter a single ASCII character into each cell"));
        textView_->setItemDelegate(new CharCellDelegate(image_, this));
        textView_->verticalHeader()->hide();
        textView_->horizontalHeader()->setMinimumSectionSize(12);
        textView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        splitter_->addWidget(textView_);
        splitter_->setStretchFactor(0, 0);
        splitter_->setStretchFactor(1, 1);

        // The grids scroll together.
        QScrollBar* hexBar = hexView_->verticalScrollBar();
        QScrollBar* textBar = textView_->verticalScrollBar();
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
    if (address >= image_->size())
        return;
    const QModelIndex index = hexModel_->indexOf(address);
    if (hexView_->currentIndex() == index)
        selected(address, true);
    else
        hexView_->setCurrentIndex(index);
    hexView_->scrollTo(index);
}

void MemoryEditor::selected(std::size_t address, bool fromHex) {
    for (const auto& label : addressLabels_)
        if (label)
            label->setText(addressText(address));
    if (!syncing_) {
        syncing_ = true;
        if (fromHex && textView_ && options_.hexSelectsText)
            textView_->setCurrentIndex(textModel_->indexOf(address));
        else if (!fromHex)
            hexView_->setCurrentIndex(hexModel_->indexOf(address));
        syncing_ = false;
    }
    emit addressSelected(address);
}

void MemoryEditor::hexEditText(const QModelIndex& index, const QString& text) {
    if (index.isValid() && text.trimmed().size() >= 2) {
        if (const auto value = HexGridModel::cellValue(text))
            image_->setByte(MemoryGridModel::addressOf(index), *value);
    }
    emit hexTextEdited();
}

void MemoryEditor::focusChanged(QWidget* now) {
    const bool inText = now && textView_ && (now == textView_ || textView_->isAncestorOf(now));
    if (inText != textFocused_) {
        textFocused_ = inText;
        emit textGridFocusChanged(inText);
    }
}
