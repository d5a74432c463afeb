/*
 * Shows one byte as eight read-only cells, bit 7 leftmost, and turns a mouse press on a cell into
 * a toggle of that bit. cellsValue packs the cells' texts into a byte, and showValue spreads a
 * byte over the cells while blocking each cell's signals as its text is set. A toggle hands the
 * newly packed byte to valueChanged. Presses count only while attached_ is set.
 */
#include "tools/Bits.h"

#include "tools/Longi2c.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kelmora {

QPointer<TfrmBits> frmBits;

TfrmBits::TfrmBits(TfrmLongI2C& device, QWidget* parent)
    : RegisterTool(device, parent, "chbBitsUpdate",
                   QStringLiteral("Send I²C message when value changed")) {
    // A newly made bit window takes the place of any earlier one in frmBits.
    frmBits = this;
    setToolTip(QStringLiteral("Click on bits to toggle value"));
    auto* cells = new QWidget(this);
    cells->setObjectName(QStringLiteral("pnlBits"));
    auto* row = new QHBoxLayout(cells);
    row->setContentsMargins(0, 0, 0, 0);
    // Counting down adds bit 7 to the row first, so it sits leftmost, while edtDigit stays indexed
    // by bit number.
    for (int bit = 7; bit >= 0; --bit) {
        auto* cell = new QLineEdit(QStringLiteral("0"), cells);
        cell->setObjectName(QStringLiteral("edtDigit%1").arg(bit));
        cell->setReadOnly(true);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFixedWidth(26);
        cell->setCursor(Qt::PointingHandCursor);
        cell->installEventFilter(this);
        edtDigit[bit] = cell;
        row->addWidget(cell);
    }
    layoutWith(cells);
    resize(280, 110);
}

std::uint8_t TfrmBits::cellsValue() const {
    // Example: cells 7, 1 and 0 holding "1" give 128 + 2 + 1 = 131; any text other than "1" counts
    // as 0.
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (edtDigit[bit]->text() == QLatin1String("1"))
            value |= 1u << bit;
    return static_cast<std::uint8_t>(value);
}

void TfrmBits::showValue(std::uint8_t value) {
    for (int bit = 0; bit < 8; ++bit) {
        const QSignalBlocker detach(edtDigit[bit]);
        edtDigit[bit]->setText(value & (1u << bit) ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfrmBits::edtDigitClick(int bit) {
    QLineEdit* cell = edtDigit[bit];
    cell->setText(cell->text() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    valueChanged(cellsValue());
}

bool TfrmBits::eventFilter(QObject* watched, QEvent* event) {
    // The press is consumed only while attached_ is set and the widget is one of the cells; any
    // other case goes to the base filter.
    if (event->type() == QEvent::MouseButtonPress && attached_)
        for (int bit = 0; bit < 8; ++bit)
            if (watched == edtDigit[bit]) {
                edtDigitClick(bit);
                return true;
            }
    return RegisterTool::eventFilter(watched, event);
}

} // namespace kelmora
