/*
 * A right-aligned, fixed-size, lime-on-black number label whose text is padded to a set number of
 * digits.
 */
#include "ui/blocks/DigitDisplay.h"

#include "ui/blocks/DisplayLook.h"

DigitDisplay::DigitDisplay(const QString& name, int digits, bool leadingZeros, QWidget* parent)
    : QLabel(parent), digits_(digits), leadingZeros_(leadingZeros) {
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(displayFont(16));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    paintLimeOnBlack(this);
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(digits_ + 1, QLatin1Char('8'))));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValue(0);
}

void DigitDisplay::setValue(int value) {
    value_ = value;
    // Pads to digits_: 42 in 4 digits gives "0042" or "  42"; wider values are not cut.
    setText(QStringLiteral("%1").arg(value, digits_, 10,
                                     leadingZeros_ ? QLatin1Char('0') : QLatin1Char(' ')));
}
