#pragma once
// A hex field of a device window: upper-case hex text of a fixed number of digits (two for a
// byte, four for a word).
//
// Change handling: `valueChanged` fires when the text changes (typed, pasted or set from code)
// and then holds all its digits; a full text that is no number shows the conversion error
// through the dialog seam and fires nothing. Fewer digits do nothing. A bad entry typed into the
// field shows its box once: the change handling, the window's handlers and leaving the field all
// ask for the value of the same text, and only the first asking shows the box; a new text, or a
// button after the field was left, asks anew (a field the user is not in complains each time).
// Setting the text the field already holds runs nothing; `setValueDetached` sets a value with the
// change handling detached (for windows whose reads must never write back). A field without change
// handling (setChangeHandling(false)) runs none: its text is read, and a bad one refused, only when
// an operation uses it.
//
// Completion when the user leaves the field (the focus moves to another control of its window;
// activating another window is not leaving it, see FieldExit.h), as each window asks:
//   None     - the text stays as typed;
//   PadTwo   - an empty field becomes "00", a single character gets a "0" in front (also in a
//              four-digit field, which its change handling then ignores);
//   Reformat - the text is replaced by its value in `digits` digits ("7" gives "07"); a text
//              that is no number (the empty one too) shows the conversion error and stays.
// The completed text runs the change handling like any other change.

#include <QLineEdit>

#include <cstdint>
#include <optional>

class HexByteEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Completion { None, PadTwo, Reformat };

    explicit HexByteEdit(QWidget* parent = nullptr, int digits = 2,
                         Completion completion = Completion::PadTwo);

    int digits() const { return digits_; }
    Completion completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = completion; }
    void setChangeHandling(bool on) { changeHandling_ = on; }
    bool changeHandling() const { return changeHandling_; }

    // The text read as hex ("$" in front); shows the conversion error when it is no number (once
    // for an entry, see above).
    std::optional<std::uint32_t> value();
    // `value` as `digits` upper-case hex digits; the change handling runs when the text changes.
    void setValue(std::uint32_t value);
    // The same, and setting a text, with the change handling detached.
    void setValueDetached(std::uint32_t value);
    void setTextDetached(const QString& text);
    // Runs the change handling for the text the field holds now.
    void runChange();
    // What leaving the field does (also run by the focus leaving it).
    void complete();

signals:
    void valueChanged(std::uint32_t value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textWasChanged(const QString& text);

    int digits_;
    Completion completion_;
    std::optional<QString> complained_; // the bad text whose box has been shown
    bool changeHandling_ = true;
};
