/*
 * Wires one register's controls to the window's bus routines. Button clicks go through busy guards
 * to read() and write(), field changes refresh the bit boxes and may write, and box clicks edit
 * the field's value. The field must be non-null; the boxes and both buttons may be null.
 */
#include "ui/blocks/RegisterRow.h"

#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"

#include <QAbstractButton>

namespace {
// Marks the row busy for the lifetime of the object.
class Busy {
public:
    // Sets the flag on construction and clears it on destruction, so it is cleared however the
    // guarded call leaves.
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};
} // namespace

RegisterRow::RegisterRow(int reg, Parts parts, AutoWriteBox* autoWrite, QObject* parent)
    : QObject(parent), reg_(reg), parts_(parts), autoWrite_(autoWrite) {
    connect(parts_.field, &HexByteEdit::valueChanged, this, &RegisterRow::fieldChanged);
    if (parts_.boxes)
        connect(parts_.boxes, &BitBoxGroup::bitClicked, this, &RegisterRow::bitClicked);
    // A click that arrives while the button's own operation runs does nothing.
    if (parts_.read)
        connect(parts_.read, &QAbstractButton::clicked, this, [this] {
            if (readBusy_)
                return;
            const Busy busy(readBusy_);
            read();
        });
    if (parts_.write)
        connect(parts_.write, &QAbstractButton::clicked, this, [this] {
            if (writeBusy_)
                return;
            const Busy busy(writeBusy_);
            write();
        });
}

void RegisterRow::showRead(std::uint32_t value) {
    parts_.field->setValue(value);
}

void RegisterRow::showDetached(std::uint32_t value) {
    // The boxes are set here directly, beside the field.
    parts_.field->setValueDetached(value);
    if (parts_.boxes)
        parts_.boxes->setValue(value);
}

void RegisterRow::read() {
    if (reader_)
        reader_(*this);
}

std::optional<TAdapterStatus> RegisterRow::write() {
    if (!writer_)
        return std::nullopt;
    const auto value = parts_.field->value();
    if (!value)
        return std::nullopt;
    return writer_(*value);
}

void RegisterRow::fieldChanged(std::uint32_t value) {
    if (parts_.boxes)
        parts_.boxes->setValue(value);
    // Calls write() directly, outside the Write button's busy guard. A row with no writer or no
    // Auto Write box never writes here.
    if (writer_ && autoWrite_ && autoWrite_->isOn())
        write();
}

void RegisterRow::bitClicked(std::uint32_t mask, bool checked) {
    if (bitsFromBoxes_) {
        // The boxes already show the click.
        parts_.field->setValue(parts_.boxes->value());
        return;
    }
    // The field's value is the base; a text that does not convert makes the click do nothing.
    const auto value = parts_.field->value();
    if (!value)
        return;
    // Field 0x3F with mask 0x40 checked gives 0x7F; mask 0x01 unchecked gives 0x3E.
    parts_.field->setValue(checked ? (*value | mask) : (*value & ~mask));
}
