#pragma once
// The bit boxes of one register: one check box per bit, from the highest bit down, each with
// the property "Tag" holding its bit mask.
//
// Captions: with `checkedCaption`/`uncheckedCaption` a box is captioned by its state ("High" /
// "Low") and the legend words stand above the boxes; without them (both null) each box keeps
// its legend word as caption, as in a check group ("P7" .. "P0").
// Layout: `columns` 0 puts the boxes in one row; n > 0 fills n columns top to bottom, the first
// box at the top of the first column. The first box is the highest bit, or with
// `lowestFirst` the lowest one (channel lists read "Channel 0", "Channel 1", ...).
// In one row every box takes the same width, wide enough for either caption, so the columns
// of a register line up with those of the others; alignColumns() gives the groups of a window
// one width, so the bits line up from group to group.
// Read-only groups (input registers, interrupt flags) sit on a display-only panel: disabled, but
// drawn as readable as the rest. The texts of the BitBoxSpec are copied; they need not outlive
// the group.
//
// A box set from code (setValue, setUndefined) runs no click handling. A user's click sets the
// box's caption for its new state and fires `bitClicked`; the register's field does the rest.

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;

struct BitBoxSpec {
    const char* namePattern = nullptr; // objectName of the box of bit b: "%1" stands for b
    int highestBit = 7;
    int count = 8;
    const char* checkedCaption = "High";
    const char* uncheckedCaption = "Low";
    const char* legend = nullptr; // one word per box, highest bit first: "O7 O6 O5 O4 O3 O2 O1 O0"
    bool readOnly = false;
    int columns = 0;
    bool lowestFirst = false;
};

class BitBoxGroup : public QWidget {
    Q_OBJECT
public:
    BitBoxGroup(const BitBoxSpec& setup, QWidget* parent = nullptr);

    // Each box from its bit of `value`: checked with the checked caption for a 1, unchecked
    // with the unchecked caption for a 0.
    void setValue(std::uint32_t value);
    // The bits of the checked boxes.
    std::uint32_t value() const;
    // Every box grey (neither checked nor unchecked) with `caption`, for windows that open
    // without a value.
    void setUndefined(const QString& caption);

    QCheckBox* box(int bit) const;
    std::uint32_t mask() const { return mask_; }
    const std::vector<QCheckBox*>& boxes() const { return boxes_; } // in the order shown

    // The width each box of a one-row group takes, and setting it (never below the group's
    // own need).
    int cellWidth() const { return cellWidth_; }
    void setCellWidth(int width);
    // Gives every group the widest cell of them all.
    static void alignColumns(const std::vector<BitBoxGroup*>& groups);

signals:
    void bitClicked(std::uint32_t mask, bool checked);

private:
    void setCaption(QCheckBox* box, bool checked);

    QString checkedCaption_; // empty with the unchecked one: the boxes keep their captions
    QString uncheckedCaption_;
    std::vector<QCheckBox*> boxes_;
    std::uint32_t mask_ = 0;
    int cellWidth_ = 0;
};
