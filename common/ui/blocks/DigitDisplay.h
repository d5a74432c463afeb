#pragma once
// A number on a seven-segment style digit display, lime on black; `leadingZeros` pads it to its
// digits, otherwise it is padded with blanks. Setting the value runs nothing.

#include <QLabel>

class DigitDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int value READ value)
public:
    DigitDisplay(const QString& name, int digits, bool leadingZeros, QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);

private:
    int digits_;
    bool leadingZeros_;
    int value_ = 0;
};
