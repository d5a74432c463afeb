#include "tools/Sequence.h"

#include "tools/Universal_III.h"
#include "ui/core/TypedCells.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace pardune {

QPointer<TfrmSequenceEditor> frmSequenceEditor;

TfrmSequenceEditor::TfrmSequenceEditor(TfrmMessage* owner)
    : QWidget(owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));

    grdSequencer = typedCellRow(this, "grdSequencer", Cells, 30, 32767, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSequenceEditor::btnCloseClick);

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

void TfrmSequenceEditor::showEvent(QShowEvent* event) {
    if (!std::exchange(placed_, true)) // centred on the main window when first shown
        move(owner_->window()->geometry().center() - rect().center());
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmSequenceEditor::FormShow() {
    showSequenceCells(grdSequencer, owner_->edtSequence->text());
}

void TfrmSequenceEditor::btnCloseClick() {
    const auto sequence = readSequenceCells(grdSequencer, this);
    if (!sequence)
        return;
    owner_->edtSequence->setText(sequence->text);
    hide();
}

} // namespace pardune
