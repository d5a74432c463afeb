/*
 * Puts a length cap, optional upper-casing and an optional per-character filter into a validator.
 * limitTyping installs it on a line edit, and typingLimit reads the cap back.
 */
#include "ui/blocks/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(Rule rule, QObject* parent) : QValidator(parent), rule_(std::move(rule)) {}

QValidator::State TypingLimit::validate(QString& input, int&) const {
    if (rule_.upperCase)
        input = input.toUpper();
    // Invalid makes the edit drop the keystroke or paste. With a cap of 2, typing a third
    // character does nothing.
    if (input.size() > rule_.characters)
        return Invalid;
    if (rule_.accept)
        for (const QChar c : input)
            if (!rule_.accept(c))
                return Invalid;
    return Acceptable;
}

void limitTyping(QLineEdit* edit, TypingLimit::Rule rule) {
    const QValidator* old = edit->validator();
    edit->setValidator(new TypingLimit(std::move(rule), edit));
    // Only an old validator owned by this edit is deleted; one owned elsewhere is left alone.
    if (old && old->parent() == edit)
        delete old;
}

int typingLimit(const QLineEdit* edit) {
    const auto* limit = dynamic_cast<const TypingLimit*>(edit->validator());
    // dynamic_cast tells this validator apart from any other kind; any other kind falls back to
    // Qt's maxLength.
    return limit ? limit->limit() : edit->maxLength();
}
