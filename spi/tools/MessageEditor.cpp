#include "tools/MessageEditor.h"

#include "pages/SPIDataFile.h"
#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"
#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"
#include "ui/core/TypedCells.h"
#include "ui/core/TypingLimit.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pardune {

QPointer<TfrmEditor> frmEditor;

namespace {
const QString NewByte = QStringLiteral("FF");
const QString LeftEmpty = QStringLiteral("00");

bool isHexDigit(QChar c) {
    return c != QChar(8) && c != QChar(9) && c != QChar(13) && isHexKey(c);
}
} // namespace

TfrmEditor::TfrmEditor(TfrmMessage* owner) : QWidget(owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Message Editor"));

    spnBytes = new QSpinBox(this);
    spnBytes->setObjectName(QStringLiteral("spnBytes"));
    spnBytes->setRange(1, MaxBytes);
    spnBytes->setValue(1);
    spnBytes->setFixedWidth(90);
    spnBytes->findChild<QLineEdit*>()->setReadOnly(true); // the arrows only
    connect(spnBytes, &QSpinBox::valueChanged, this, &TfrmEditor::spnBytesChanged);

    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setRange(0, 60000);
    edtDelay->setFixedWidth(90);
    edtComments = new QLineEdit(this);
    edtComments->setObjectName(QStringLiteral("edtComments"));
    limitTyping(edtComments, {.characters = 255}); // what a page file keeps of a note
    // A note is one line of the page file: a pasted line break becomes a blank.
    connect(edtComments, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString line = SPIDataFile::oneLine(text);
        if (line == text)
            return;
        const int cursor = edtComments->cursorPosition();
        edtComments->setText(line);
        edtComments->setCursorPosition(std::min<int>(cursor, static_cast<int>(line.size())));
    });

    grdWrite = typedCellRow(this, "grdWrite", MaxBytes, 26, 2, isHexDigit);
    setCellText(0, NewByte);
    setColumnCount(1);
    connect(grdWrite, &QTableWidget::currentCellChanged, this,
            [this](int, int column, int, int previousColumn) {
                if (previousColumn >= 0 && previousColumn != column)
                    grdWriteColChanging(previousColumn);
            });
    connect(grdWrite->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    grdWriteCellValidate(grdWrite->currentColumn());
            });

    btnClose = new QPushButton(QStringLiteral("Close Editor"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmEditor::btnCloseClick);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    fields->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    fields->addRow(QStringLiteral("Notes"), edtComments);
    auto* group = new QGroupBox(QStringLiteral("Message"), this);
    group->setObjectName(QStringLiteral("grpMessage"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdWrite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(777, 272);
}

TfrmEditor::~TfrmEditor() = default;

QString TfrmEditor::cellText(int column) const {
    return grdWrite->item(0, column)->text();
}

void TfrmEditor::setCellText(int column, const QString& text) {
    grdWrite->item(0, column)->setText(text);
}

void TfrmEditor::setColumnCount(int count) {
    columns_ = count;
    for (int i = 0; i < MaxBytes; ++i)
        grdWrite->setColumnHidden(i, i >= count);
}

void TfrmEditor::spnBytesChanged(int value) {
    // One arrow step at a time: a step up shows a new last column holding "FF", a step down
    // hides the columns beyond.
    while (columns_ < value) {
        setColumnCount(columns_ + 1);
        setCellText(columns_ - 1, NewByte);
    }
    if (columns_ > value)
        setColumnCount(value);
}

void TfrmEditor::grdWriteCellValidate(int column) {
    if (column >= 0 && column < MaxBytes)
        setCellText(column, paddedCell(cellText(column), NewByte));
}

void TfrmEditor::grdWriteColChanging(int column) {
    if (column >= 0 && column < MaxBytes)
        setCellText(column, paddedCell(cellText(column), LeftEmpty));
}

void TfrmEditor::showEvent(QShowEvent* event) {
    if (!std::exchange(placed_, true)) // centred on the main window when first shown
        move(owner_->window()->geometry().center() - rect().center());
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmEditor::FormShow() {
    int row = owner_->currentRow();
    if (row % 2 == 0)
        --row; // the MOSI row of the selected message
    EditMessage = static_cast<std::uint32_t>((row + 1) / 2);
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(EditMessage));
    const TSPIMessage& message = owner_->I2C_Message_Data[static_cast<int>(EditMessage)];
    const int count = message.Count > 0 ? std::min<int>(message.Count, MaxBytes) : 1;
    {
        const QSignalBlocker blocker(spnBytes);
        spnBytes->setValue(count);
    }
    setColumnCount(count);
    for (int i = 0; i < MaxBytes; ++i)
        setCellText(i, QString());
    if (message.Count > 0)
        for (int i = 0; i < count; ++i)
            setCellText(i, hexByte(message.Data[static_cast<std::size_t>(i)]));
    else
        setCellText(0, NewByte);
    const QString delay = owner_->Cells(MessageGridModel::ColDelay, row);
    edtDelay->setValue(
        delay.isEmpty() ? 0 : SequenceText::parseDecimalOrComplain(delay, this).value_or(0));
    edtComments->setText(owner_->Cells(MessageGridModel::ColNotes, row));
}

void TfrmEditor::btnCloseClick() {
    close();
}

void TfrmEditor::closeEvent(QCloseEvent* event) {
    if (isVisible())
        FormClose();
    event->accept(); // hidden, not freed
}

void TfrmEditor::FormClose() {
    if (EditMessage < 1 || static_cast<int>(EditMessage) > owner_->grid().messageCount())
        return; // the message is gone; nothing to write back
    std::vector<std::uint8_t> bytes;
    QStringList cells;
    for (int i = 0; i < spnBytes->value(); ++i) {
        setCellText(i, paddedCell(cellText(i), NewByte));
        cells << cellText(i);
        bytes.push_back(static_cast<std::uint8_t>(parseHex(cellText(i)).value_or(0)));
    }
    EditData = cells.join(QLatin1Char(','));
    owner_->grid().setTexts(static_cast<int>(2 * EditMessage - 1),
                            {EditData, QString::number(edtDelay->value()), edtComments->text()});
    owner_->I2C_Message_Data[static_cast<int>(EditMessage)] = SpiExpert::messageFromBytes(bytes);
}

void TfrmEditor::followMessage(std::uint32_t number) {
    if (!isVisible())
        return;
    EditMessage = number;
    if (number == 0) {
        hide();
        return;
    }
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(number));
}

} // namespace pardune
