#include "ui/blocks/HexByteEdit.h"

#include "ui/blocks/FieldExit.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"

#include <QFocusEvent>
#include <QSignalBlocker>

HexByteEdit::HexByteEdit(QWidget* parent, int digits, Completion completion)
    : QLineEdit(parent), digits_(digits), completion_(completion) {
    // Typed and pasted text in upper case; what is no hex stays for the conversion to reject.
    limitTyping(this, {.characters = digits, .upperCase = true});
    connect(this, &QLineEdit::textChanged, this, &HexByteEdit::textWasChanged);
    // Leaving the field for another control of its window completes it; activating another
    // window does not. Installed first, it runs after the window's own exit handling.
    new FieldExitWatcher(this, [this] { complete(); });
}

std::optional<std::uint32_t> HexByteEdit::value() {
    const QString now = text();
    if (const auto number = parseHex(now))
        return number;
    // One box for a bad entry, however many handlers ask for it until it changes or is left.
    if (complained_ != now) {
        complained_ = now;
        parseHexOrComplain(now, this);
    }
    return std::nullopt;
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
    if (complained_ != text)
        complained_.reset();
    if (!changeHandling_ || text.size() != digits_)
        return;
    if (const auto number = value())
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
    // The entry has been left (its window's exit handling and its completion ran before, as
    // event filters): a button asking for the value next is a new request.
    if (leavesField(this, event))
        complained_.reset();
}
