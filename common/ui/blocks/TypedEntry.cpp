/*
 * Wires a line edit to a take callback: typing is limited, each user edit raises the caller's
 * typed flag, and Enter or leaving the field runs take. The object is the edit's child, so it is
 * deleted with the edit.
 */
#include "ui/blocks/TypedEntry.h"

#include "ui/blocks/FieldExit.h"
#include "ui/blocks/TypingLimit.h"

#include <QKeyEvent>
#include <QLineEdit>

TypedEntry::TypedEntry(QLineEdit* edit, int characters, bool* typed, std::function<void()> take)
    : QObject(edit), edit_(edit), take_(std::move(take)) {
    limitTyping(edit, {.characters = characters});
    // Emitted only for the user's own changes of the text.
    connect(edit, &QLineEdit::textEdited, this, [typed] { *typed = true; });
    edit->installEventFilter(this);
    new FieldExitWatcher(edit, take_);
}

bool TypedEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            take_();
    }
    // Returning false lets Enter still reach the edit, so its own handling (such as returnPressed)
    // keeps working after take_ has run.
    return false;
}
