/*
 * Builds one combo box per pin in a grid, with an optional caption row above, and packs the boxes'
 * current indices into one value at two bits per pin. The constructor fixes the number of boxes.
 * value() and setValue() walk boxes_ by pin index, and each user pick is passed on as chosen().
 */
#include "ui/blocks/TwoBitChoices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

TwoBitChoices::TwoBitChoices(const TwoBitChoiceLayout& choices, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    boxes_.resize(static_cast<std::size_t>(choices.pins));
    for (int k = 0; k < choices.pins; ++k) {
        auto* box = new QComboBox(this);
        if (choices.namePattern)
            box->setObjectName(QString::fromUtf8(choices.namePattern).arg(choices.nameBase + k));
        for (const char* item : choices.items)
            box->addItem(QString::fromUtf8(item));
        box->setProperty("Tag", choices.tag < 0 ? 2 * k : choices.tag);
        // activated is emitted only for user picks, never for setCurrentIndex, so setValue() does
        // not fire chosen().
        connect(box, &QComboBox::activated, this, [this] { emit chosen(); });
        // Pin 0 goes in the rightmost column. With 4 pins, pin 0 is column 3 and pin 3 is column
        // 0.
        const int column = choices.pins - 1 - k;
        if (choices.labelPattern)
            grid->addWidget(
                new QLabel(QString::fromUtf8(choices.labelPattern).arg(choices.labelBase + k),
                           this),
                0, column);
        grid->addWidget(box, 1, column);
        boxes_[static_cast<std::size_t>(k)] = box;
    }
}

std::uint32_t TwoBitChoices::value() const {
    std::uint32_t out = 0;
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        out |= static_cast<std::uint32_t>(std::max(boxes_[k]->currentIndex(), 0) & 3) << (2 * k);
    return out;
}

void TwoBitChoices::setValue(std::uint32_t value) {
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        boxes_[k]->setCurrentIndex(static_cast<int>((value >> (2 * k)) & 3));
}
