/*
 * Builds one check box per register bit from a BitBoxSpec and stores each box's bit mask in its
 * "Tag" property. setValue(), value() and box() find bits by that tag, so the order of boxes_ only
 * decides the layout. A click updates the box's caption before bitClicked fires; the setters
 * called from code never emit bitClicked.
 */
#include "ui/blocks/BitBoxGroup.h"

#include "ui/blocks/DisplayOnly.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

#include <algorithm>

BitBoxGroup::BitBoxGroup(const BitBoxSpec& setup, QWidget* parent) : QWidget(parent) {
    const QStringList words =
        setup.legend ? QString::fromUtf8(setup.legend).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                     : QStringList();
    // State captions are used only when both are given; otherwise checkedCaption_ stays empty and
    // setCaption() leaves each box's legend word alone.
    const bool stateCaptions = setup.checkedCaption && setup.uncheckedCaption;
    if (stateCaptions) {
        checkedCaption_ = QString::fromUtf8(setup.checkedCaption);
        uncheckedCaption_ = QString::fromUtf8(setup.uncheckedCaption);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    // Rows per column, rounded up: 10 boxes in 3 columns gives 4 rows, filled 0-3, 4-7, 8-9.
    const int rows = setup.columns > 0 ? (setup.count + setup.columns - 1) / setup.columns : 1;
    for (int i = 0; i < setup.count; ++i) {
        // With highestBit 7 and count 8, i = 0 is bit 7, or bit 0 with lowestFirst.
        const int bit =
            setup.lowestFirst ? setup.highestBit - setup.count + 1 + i : setup.highestBit - i;
        const QString word = i < words.size() ? words[i] : QString();
        auto* box = new QCheckBox(this);
        if (setup.namePattern)
            box->setObjectName(QString::fromUtf8(setup.namePattern).arg(bit));
        const std::uint32_t tag = 1u << bit;
        box->setProperty("Tag", tag);
        mask_ |= tag;
        if (stateCaptions) {
            // Wide enough for either caption, so the row keeps its place when states change.
            for (const QString& caption : {checkedCaption_, uncheckedCaption_}) {
                box->setText(caption);
                cellWidth_ = std::max(cellWidth_, box->sizeHint().width());
            }
        } else {
            box->setText(word);
            cellWidth_ = std::max(cellWidth_, box->sizeHint().width());
        }
        connect(box, &QCheckBox::clicked, this, [this, box, tag](bool checked) {
            setCaption(box, checked);
            emit bitClicked(tag, checked);
        });
        boxes_.push_back(box);
        if (setup.columns > 0) {
            grid->addWidget(box, i % rows, i / rows);
        } else {
            // Legend words become labels in row 0 above the boxes only when the boxes show state
            // captions; otherwise the word is already the box's caption.
            if (stateCaptions && !word.isEmpty())
                grid->addWidget(new QLabel(word, this), 0, i);
            grid->addWidget(box, 1, i);
        }
    }
    // Only one-row groups get fixed equal widths; column layouts keep their natural widths.
    if (setup.columns == 0)
        setCellWidth(cellWidth_);
    if (setup.readOnly)
        makeDisplayOnly(this);
}

void BitBoxGroup::setCellWidth(int width) {
    // Never shrinks: the width only grows to the largest one asked for.
    cellWidth_ = std::max(cellWidth_, width);
    for (QCheckBox* box : boxes_)
        box->setFixedWidth(cellWidth_);
}

void BitBoxGroup::alignColumns(const std::vector<BitBoxGroup*>& groups) {
    int widest = 0;
    for (const BitBoxGroup* group : groups)
        widest = std::max(widest, group->cellWidth());
    for (BitBoxGroup* group : groups)
        group->setCellWidth(widest);
}

void BitBoxGroup::setCaption(QCheckBox* box, bool checked) {
    if (!checkedCaption_.isEmpty())
        box->setText(checked ? checkedCaption_ : uncheckedCaption_);
}

void BitBoxGroup::setValue(std::uint32_t value) {
    for (QCheckBox* box : boxes_) {
        const bool checked = (value & box->property("Tag").toUInt()) != 0;
        // Clears any grey state left by setUndefined(), so the box is plainly checked or unchecked
        // again.
        box->setTristate(false);
        box->setChecked(checked);
        setCaption(box, checked);
    }
}

std::uint32_t BitBoxGroup::value() const {
    std::uint32_t value = 0;
    for (const QCheckBox* box : boxes_)
        if (box->checkState() == Qt::Checked)
            value |= box->property("Tag").toUInt();
    return value;
}

void BitBoxGroup::setUndefined(const QString& caption) {
    for (QCheckBox* box : boxes_) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        box->setText(caption);
    }
    // Boxes fixed at cellWidth_ (one-row layout) are widened to fit the new caption; the first box
    // stands for all of them.
    if (!boxes_.empty() && boxes_.front()->maximumWidth() == cellWidth_)
        setCellWidth(boxes_.front()->sizeHint().width());
}

QCheckBox* BitBoxGroup::box(int bit) const {
    // Rejects bits outside 0..31 before shifting; a bit with no box also gives null.
    if (bit < 0 || bit > 31)
        return nullptr;
    for (QCheckBox* candidate : boxes_)
        if (candidate->property("Tag").toUInt() == 1u << bit)
            return candidate;
    return nullptr;
}
