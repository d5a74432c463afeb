#include "ui/blocks/HexByteEdit.h"

#include "ui/blocks/FieldExit.h"
#include "ui/core/HexText.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QValidator>

namespace {
// Puts typed and pasted text in upper case; what is no hex stays for the conversion to reject.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
} // namespace

HexByteEdit::HexByteEdit(QWidget* parent, int digits, Completion completion)
    : QLineEdit(parent), digits_(digits), completion_(completion) {
    setMaxLength(digits);
    setValidator(new UpperCase(this));
    connect(this, &QLineEdit::textChanged, this, &HexByteEdit::textWasChanged);
}

std::optional<std::uint32_t> HexByteEdit::value() {
    return parseHexOrComplain(text(), this);
}

void HexByteEdit::setValue(std::uint32_t value) {
    const QString text = hexByte(value, digits_);
    if (text != this->text())
        setText(text);
}

void HexByteEdit::setValueDetached(std::uint32_t value) {
    setTextDetached(hexByte(value, digits_));
}

void HexByteEdit::setTextDetached(const QString& text) {
    const QSignalBlocker detach(this);
    setText(text);
}

void HexByteEdit::runChange() {
    textWasChanged(text());
}

void HexByteEdit::textWasChanged(const QString& text) {
    if (!changeHandling_ || text.size() != digits_)
        return;
    if (const auto number = parseHexOrComplain(text, this))
        emit valueChanged(*number);
}

void HexByteEdit::complete() {
    const QString now = text();
    switch (completion_) {
    case Completion::None:
        return;
    case Completion::PadTwo:
        if (now.size() < 2)
            setText(QString(2 - now.size(), QLatin1Char('0')) + now);
        return;
    case Completion::Reformat:
        if (const auto number = value())
            setValue(*number);
        return;
    }
}

void HexByteEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the field for another control of its window completes it; activating another
    // window does not.
    if (leavesField(this, event))
        complete();
}
