/*
 * Sets the Auto Write box's caption to match its state, on clicks and on setOn(); a Suspension
 * unchecks it for a scope and restores it afterwards.
 */
#include "ui/blocks/AutoWriteBox.h"

#include "ui/blocks/FieldExit.h"

AutoWriteBox::AutoWriteBox(QWidget* parent, bool on) : QCheckBox(parent) {
    setOn(on);
    connect(this, &QCheckBox::clicked, this,
            [this](bool checked) { setText(QString::fromUtf8(checked ? OnCaption : OffCaption)); });
}

void AutoWriteBox::setOn(bool on) {
    setChecked(on);
    setText(QString::fromUtf8(on ? OnCaption : OffCaption));
}

AutoWriteBox::Suspension::Suspension(AutoWriteBox& box) : box_(box), was_(box.isChecked()) {
    // What the user typed is taken while Auto Write still holds.
    completeFocusedField(&box);
    // setChecked alone leaves the caption as it was.
    box_.setChecked(false);
}

AutoWriteBox::Suspension::~Suspension() {
    box_.setChecked(was_);
}
