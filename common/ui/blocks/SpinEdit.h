#pragma once
// A spin edit of a device window that changes only through its spin buttons (and the arrow
// keys): decimal, or hexadecimal shown as "0x" and two upper-case digits. Setting the value from
// code runs its change handling (valueChanged) when the value differs.

#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    enum class Base { Decimal, Hex };
    SpinEdit(QWidget* parent, Base base, int minimum, int maximum);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    Base base_;
};
