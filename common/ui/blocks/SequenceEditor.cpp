/*
 * The editor window turns 64 numeric cells into the sequence text of a line edit and back. A show
 * from code loads the cells from the field. The close button parses the cells, writes the text
 * back, calls `taken` and hides the window, which is kept for later showings. A failed parse
 * leaves it open.
 */
#include "ui/blocks/SequenceEditor.h"

#include "ui/blocks/TypedCells.h"
#include "ui/frame/DialogSeam.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
// A sequence text shown one entry a cell; an empty text leaves the cells as they are.
void showSequenceCells(QTableWidget* cells, const QString& text) {
    if (text.isEmpty())
        return; // the cells keep what they showed last
    // Every cell is blanked first, so entries of a longer earlier sequence do not remain.
    for (int i = 0; i < cells->columnCount(); ++i)
        cells->item(0, i)->setText(QString());
    // Entries beyond the columns are dropped; entryText counts entries from 1.
    const int count = std::min(SequenceText::entryCount(text), cells->columnCount());
    for (int i = 0; i < count; ++i)
        cells->item(0, i)->setText(SequenceText::entryText(text, i + 1));
}

// The cells read back as a sequence; a number above 64 shows the maximum-message text.
std::optional<SequenceText::Sequence> readSequenceCells(QTableWidget* cells, QWidget* parent) {
    QStringList texts;
    for (int i = 0; i < cells->columnCount(); ++i)
        texts << cells->item(0, i)->text();
    QString error;
    auto sequence = SequenceText::fromCells(texts, &error);
    if (!sequence) {
        // The maximum-message text gets an information box, any other error an error box; either
        // way nullopt keeps the editor open.
        if (error == SequenceText::maximumMessageText())
            dialogs().inform(parent, error);
        else
            dialogs().error(parent, error);
    }
    return sequence;
}
} // namespace

// Qt::Window makes it a separate top-level window while `owner` still parents and deletes it.
SequenceEditor::SequenceEditor(QWidget* owner, QLineEdit* sequence, Options options,
                               std::function<void(const SequenceText::Sequence&)> taken)
    : QWidget(owner, Qt::Window), sequence_(sequence), options_(std::move(options)),
      taken_(std::move(taken)) {
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));

    grdSequencer = typedCellRow(this, "grdSequencer", Cells, 30, 32767, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });

    btnClose = new QPushButton(options_.closeCaption, this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &SequenceEditor::btnCloseClick);

    auto* group = new QGroupBox(QStringLiteral("Sequencer"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdSequencer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(720, 160);
}

void SequenceEditor::showEvent(QShowEvent* event) {
    // exchange sets placed_ on the first show, so centring over the owner's top-level window
    // happens once; afterwards the window stays where the user moved it.
    if (options_.centreOnMainWindow && !std::exchange(placed_, true))
        move(parentWidget()->window()->geometry().center() - rect().center());
    // Only shows requested by code reload the cells; window-system shows such as restoring from
    // minimized keep unsaved edits.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void SequenceEditor::FormShow() {
    showSequenceCells(grdSequencer, sequence_->text());
}

void SequenceEditor::btnCloseClick() {
    const auto sequence = readSequenceCells(grdSequencer, this);
    if (!sequence)
        return;
    sequence_->setText(sequence->text);
    if (taken_)
        taken_(*sequence);
    // Hidden, not closed, so the cells and position stay for the next show.
    hide();
}
