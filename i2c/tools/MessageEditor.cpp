#include "tools/MessageEditor.h"

#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"
#include "ui/blocks/FieldExit.h"
#include "ui/core/TypedCells.h"
#include "ui/core/TypingLimit.h"
#include "ui/frame/DialogSeam.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmEditor> frmEditor;

namespace {
// Hex digits and the letter S (address and byte cells).
bool isExpertHexChar(QChar c) {
    const QChar u = c.toUpper();
    return (u >= QLatin1Char('0') && u <= QLatin1Char('9')) ||
           (u >= QLatin1Char('A') && u <= QLatin1Char('F')) || u == QLatin1Char('S');
}
} // namespace

TfrmEditor::TfrmEditor(TfrmMessage* owner) : QWidget(owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Expert Mode Editor"));

    edtAddress = new QLineEdit(QStringLiteral("A0"), this);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    limitTyping(edtAddress, {.characters = 2, .upperCase = true, .accept = isExpertHexChar});
    edtAddress->setFixedWidth(48);
    new FieldExitWatcher(edtAddress, [this] { edtAddressExit(); });

    cmbRW = new QComboBox(this);
    cmbRW->setObjectName(QStringLiteral("cmbRW"));
    cmbRW->addItems({QStringLiteral("Write"), QStringLiteral("Read")});
    cmbStop = new QComboBox(this);
    cmbStop->setObjectName(QStringLiteral("cmbStop"));
    cmbStop->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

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
    edtNotes = new QLineEdit(this);
    edtNotes->setObjectName(QStringLiteral("edtNotes"));

    grdWrite = typedCellRow(this, "grdWrite", MaxBytes, 34, 2, isExpertHexChar);
    grdWrite->item(0, 0)->setText(QStringLiteral("FF"));
    setColumnCount(1);
    connect(grdWrite, &QTableWidget::currentCellChanged, this,
            [this](int, int column, int, int previousColumn) {
                if (previousColumn >= 0 && previousColumn != column)
                    grdWriteColumnLeft(previousColumn);
            });

    btnOK = new QPushButton(QStringLiteral("Close Editor"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditor::btnCloseClick);

    auto* top = new QHBoxLayout;
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Address"), edtAddress);
    fields->addRow(QStringLiteral("R/W"), cmbRW);
    fields->addRow(QStringLiteral("Stop?"), cmbStop);
    auto* counts = new QFormLayout;
    counts->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    counts->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    counts->addRow(QStringLiteral("Notes"), edtNotes);
    top->addLayout(fields);
    top->addSpacing(24);
    top->addLayout(counts, 1);
    auto* group = new QGroupBox(QStringLiteral("Write Message"), this);
    group->setObjectName(QStringLiteral("grpWrite"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdWrite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(720, 280);
}

TfrmEditor::~TfrmEditor() = default;

void TfrmEditor::setColumnCount(int count) {
    columns_ = count;
    for (int i = 0; i < MaxBytes; ++i)
        grdWrite->setColumnHidden(i, i >= count);
}

void TfrmEditor::spnBytesChanged(int value) {
    // One arrow step at a time; a step up shows a new last cell holding "FF", a step down hides
    // the cells beyond, which keep their text.
    while (columns_ < value) {
        setColumnCount(columns_ + 1);
        grdWrite->item(0, columns_ - 1)->setText(QStringLiteral("FF"));
    }
    if (columns_ > value)
        setColumnCount(value);
}

void TfrmEditor::edtAddressExit() {
    const QString text = paddedCell(edtAddress->text(), QStringLiteral("A0"));
    if (text != edtAddress->text())
        edtAddress->setText(text);
}

void TfrmEditor::grdWriteColumnLeft(int column) {
    QTableWidgetItem* item = grdWrite->item(0, column);
    item->setText(paddedCell(item->text(), QStringLiteral("00")));
}

void TfrmEditor::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmEditor::FormShow() {
    const MessageGridModel& grid = owner_->grid();
    const int row = owner_->currentRow();
    EditMessage = row;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(row));
    const TGridRecord texts = grid.texts(row);
    edtAddress->setText(texts.Address.isEmpty() ? QStringLiteral("A0") : texts.Address);
    cmbRW->setCurrentIndex(texts.RW.isEmpty() || texts.RW == QLatin1String("Write") ? 0 : 1);
    EditData = texts.DataString;
    const int count = std::min(Expert::dataCount(EditData), MaxBytes);
    {
        const QSignalBlocker blocker(spnBytes);
        spnBytes->setValue(std::max(count, 1));
    }
    setColumnCount(std::max(count, 1));
    for (int i = 0; i < MaxBytes; ++i)
        grdWrite->item(0, i)->setText(QString());
    for (int i = 0; i < count; ++i)
        grdWrite->item(0, i)->setText(EditData.mid(3 * i, 2));
    if (count == 0)
        grdWrite->item(0, 0)->setText(QStringLiteral("FF"));
    cmbStop->setCurrentIndex(texts.Stop.isEmpty() || texts.Stop == QLatin1String("Yes") ? 0 : 1);
    edtDelay->setValue(texts.DelayTime.toInt());
    edtNotes->setText(texts.Comments);
}

void TfrmEditor::btnCloseClick() {
    close();
}

void TfrmEditor::closeEvent(QCloseEvent* event) {
    if (isVisible() && !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TfrmEditor::FormClose() {
    if (EditMessage < 1 || EditMessage >= owner_->RowCount())
        return true; // the message is gone; nothing to write back
    const int count = spnBytes->value();
    QStringList cells;
    for (int i = 0; i < count; ++i) {
        QTableWidgetItem* item = grdWrite->item(0, i);
        item->setText(paddedCell(item->text(), QStringLiteral("FF")));
        cells << item->text();
    }
    EditData = cells.join(QLatin1Char(','));
    const TGridRecord texts{edtAddress->text(),
                            cmbRW->currentText(),
                            EditData,
                            cmbStop->currentText(),
                            QString::number(edtDelay->value()),
                            edtNotes->text()};
    owner_->setRowTexts(EditMessage, texts);
    QString error;
    const auto message = Expert::messageFromTexts(texts, &error);
    if (!message) {
        dialogs().error(this, error);
        return false;
    }
    owner_->I2C_Message_Data[EditMessage] = *message;
    return true;
}

void TfrmEditor::followMessage(int number) {
    if (!isVisible())
        return;
    if (number == 0) {
        EditMessage = 0;
        hide();
        return;
    }
    EditMessage = number;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(number));
}

} // namespace kelmora
