#pragma once
// A typed entry of a device window: a line edit whose text is taken (converted, stored and, with
// Auto Write on, written) when Enter is pressed in it or the user leaves it (see FieldExit.h).
//
// It counts as typed only when a character the user types, pastes or deletes changes its text:
// Tab, the arrows, Shift, Home and Enter type nothing, nor do texts the program sets, so a field
// only passed through takes nothing and writes nothing. `typed` is the window's flag: set here,
// cleared by the window once it has taken the entry (a bad entry stays typed).
//
// The entry takes at most `characters` typed characters; the window's own texts may be longer.

#include <QObject>

#include <functional>

class QLineEdit;

class TypedEntry : public QObject {
public:
    TypedEntry(QLineEdit* edit, int characters, bool* typed, std::function<void()> take);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    std::function<void()> take_;
};
