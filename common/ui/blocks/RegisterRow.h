#pragma once
// One register of a device panel: its hex field, its bit boxes, its Read and Write buttons and
// the window's Auto Write box, tied together as every register panel does it:
//   - the field's change (all digits there) sets the boxes and, with Auto Write on and the row
//     writable, writes the value;
//   - a box click sets or clears its bit in the field's value and puts the result into the
//     field, whose change handling does the rest;
//   - Write converts the field (a conversion error stops it) and writes;
//   - Read runs the window's read routine, which shows what it read with showRead() (change
//     handling runs: a write-back under Auto Write when the text changed) or showDetached()
//     (field and boxes only, for windows whose reads never write).
// The window supplies the bus routines: `reader` for the Read button, `writer` for writes
// (absent for read-only registers). A click on a button while its own operation runs does
// nothing.

#include "link/StatusTexts.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class AutoWriteBox;
class BitBoxGroup;
class HexByteEdit;
class QAbstractButton;

class RegisterRow : public QObject {
    Q_OBJECT
public:
    struct Parts {
        HexByteEdit* field = nullptr;
        BitBoxGroup* boxes = nullptr;
        QAbstractButton* read = nullptr;
        QAbstractButton* write = nullptr;
    };
    using Reader = std::function<void(RegisterRow&)>;
    using Writer = std::function<TAdapterStatus(std::uint32_t value)>;

    RegisterRow(int reg, Parts parts, AutoWriteBox* autoWrite, QObject* parent);

    void setReader(Reader reader) { reader_ = std::move(reader); }
    // A box click takes the value the boxes show (the register's last value set or typed in
    // full) rather than the field's text, for windows whose fields may hold a single digit.
    void setBitsFromBoxes(bool on) { bitsFromBoxes_ = on; }
    void setWriter(Writer writer) { writer_ = std::move(writer); }

    int reg() const { return reg_; }
    HexByteEdit* field() const { return parts_.field; }
    BitBoxGroup* boxes() const { return parts_.boxes; }

    // A value read from the chip, shown with the change handling / with it detached.
    void showRead(std::uint32_t value);
    void showDetached(std::uint32_t value);
    // The Read button and the Write button. write() returns nullopt when nothing was sent
    // (conversion error or no writer).
    void read();
    std::optional<TAdapterStatus> write();

private:
    void fieldChanged(std::uint32_t value);
    void bitClicked(std::uint32_t mask, bool checked);

    int reg_;
    Parts parts_;
    AutoWriteBox* autoWrite_;
    Reader reader_;
    Writer writer_;
    bool bitsFromBoxes_ = false;
    bool readBusy_ = false;
    bool writeBusy_ = false;
};
