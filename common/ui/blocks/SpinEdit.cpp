/*
 * Shows and reads the spin box's value either in decimal or as "0x" followed by upper-case hex
 * digits, and checks hex text by its prefix and range. In decimal mode every step defers to
 * QSpinBox.
 */
#include "ui/blocks/SpinEdit.h"

#include <QLineEdit>

SpinEdit::SpinEdit(QWidget* parent, Base base, int minimum, int maximum)
    : QSpinBox(parent), base_(base) {
    setRange(minimum, maximum);
    setAlignment(Qt::AlignCenter);
    lineEdit()->setReadOnly(true); // the spin buttons only
}

QString SpinEdit::textFromValue(int value) const {
    if (base_ == Base::Decimal)
        return QString::number(value);
    // Width 2 pads small values: 10 gives "0x0A". Larger values get more digits, so 300 gives
    // "0x12C". Only the digits are upper-cased; the "0x" prefix stays lower case.
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int SpinEdit::valueFromText(const QString& text) const {
    if (base_ == Base::Decimal)
        return text.toInt();
    // The first two characters are dropped without being checked; validate is what checks the
    // prefix.
    return text.mid(2).toInt(nullptr, 16);
}

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    if (base_ == Base::Decimal)
        return QSpinBox::validate(text, pos);
    bool ok = false;
    const int value = text.mid(2).toInt(&ok, 16);
    // Text that lacks the prefix or is out of range is Intermediate rather than Invalid, so it is
    // never refused outright.
    return text.startsWith(QStringLiteral("0x")) && ok && value >= minimum() && value <= maximum()
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}
