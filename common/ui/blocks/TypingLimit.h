#pragma once
// The typing limit of a line edit: what the user types or pastes is refused once the text would
// grow beyond the limit (or hold a character the edit does not take); texts the program sets pass
// whole, as a validator is not asked to refuse them. Qt's own maximum length would cut them, so no
// line edit of the programs carries one: every typed limit is this one.
//
// Letters may be put in upper case as they are typed (and as the program sets them).

#include <QValidator>

#include <functional>

class QLineEdit;

class TypingLimit : public QValidator {
public:
    struct Rule {
        int characters = 32767;
        bool upperCase = false;
        std::function<bool(QChar)> accept = {}; // every character when empty
    };

    TypingLimit(Rule rule, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int limit() const { return rule_.characters; }

private:
    Rule rule_;
};

// Gives `edit` the typing limit `rule`, in place of the validator it had.
void limitTyping(QLineEdit* edit, TypingLimit::Rule rule);
// The characters `edit` takes as typed: its typing limit, or Qt's maximum length without one.
int typingLimit(const QLineEdit* edit);
