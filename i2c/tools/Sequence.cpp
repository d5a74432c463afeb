#include "tools/Sequence.h"

#include "tools/ExpertCells.h"
#include "tools/Universal_III.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmSequenceEditor> frmSequenceEditor;

TfrmSequenceEditor::TfrmSequenceEditor(TfrmMessage* owner)
    : QWidget(owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));

    grdSequencer = typedCellRow(this, "grdSequencer", Cells, 30, 32767, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });

    btnClose = new QPushButton(QStringLiteral("OK"), this);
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
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmSequenceEditor::FormShow() {
    const QString text = owner_->edtSequence->text();
    if (text.isEmpty())
        return; // the cells keep what they showed last
    for (int i = 0; i < Cells; ++i)
        grdSequencer->item(0, i)->setText(QString());
    const int count = std::min(SequenceText::entryCount(text), Cells);
    for (int i = 0; i < count; ++i)
        grdSequencer->item(0, i)->setText(SequenceText::entryText(text, i + 1));
}

void TfrmSequenceEditor::btnCloseClick() {
    QStringList cells;
    for (int i = 0; i < Cells; ++i)
        cells << grdSequencer->item(0, i)->text();
    QString error;
    const auto sequence = SequenceText::fromCells(cells, &error);
    if (!sequence) {
        if (error == SequenceText::maximumMessageText())
            dialogs().inform(this, error);
        else
            dialogs().error(this, error);
        return;
    }
    owner_->SequencerArray.clear();
    for (std::size_t k = 0; k < sequence->entries.size(); ++k)
        owner_->SequencerArray[static_cast<int>(k) + 1] = sequence->entries[k];
    owner_->edtSequence->setText(sequence->text);
    hide();
}

} // namespace kelmora
