#include "ui/blocks/BitBoxGroup.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

#include <algorithm>

BitBoxGroup::BitBoxGroup(const BitBoxSpec& setup, QWidget* parent)
    : QWidget(parent), highestBit_(setup.highestBit) {
    const QStringList words =
        setup.legend ? QString::fromUtf8(setup.legend).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                     : QStringList();
    const bool stateCaptions = setup.checkedCaption && setup.uncheckedCaption;
    if (stateCaptions) {
        checkedCaption_ = QString::fromUtf8(setup.checkedCaption);
        uncheckedCaption_ = QString::fromUtf8(setup.uncheckedCaption);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    const int rows = setup.columns > 0 ? (setup.count + setup.columns - 1) / setup.columns : 1;
    for (int i = 0; i < setup.count; ++i) {
        const int bit = setup.highestBit - i;
        const QString word = i < words.size() ? words[i] : QString();
        auto* box = new QCheckBox(this);
        if (setup.namePattern)
            box->setObjectName(QString::fromUtf8(setup.namePattern).arg(bit));
        const std::uint32_t tag = 1u << bit;
        box->setProperty("Tag", tag);
        mask_ |= tag;
        if (stateCaptions) {
            // Wide enough for either caption, so the row keeps its place when states change.
            const QFontMetrics metrics(box->font());
            const int widest = std::max(metrics.horizontalAdvance(checkedCaption_),
                                        metrics.horizontalAdvance(uncheckedCaption_));
            box->setMinimumWidth(box->sizeHint().width() + widest + 4);
        } else {
            box->setText(word);
        }
        connect(box, &QCheckBox::clicked, this, [this, box, tag](bool checked) {
            setCaption(box, checked);
            emit bitClicked(tag, checked);
        });
        boxes_.push_back(box);
        if (setup.columns > 0) {
            grid->addWidget(box, i % rows, i / rows);
        } else {
            if (stateCaptions && !word.isEmpty())
                grid->addWidget(new QLabel(word, this), 0, i);
            grid->addWidget(box, 1, i);
        }
    }
    if (setup.readOnly)
        setEnabled(false);
}

void BitBoxGroup::setCaption(QCheckBox* box, bool checked) {
    if (!checkedCaption_.isEmpty())
        box->setText(checked ? checkedCaption_ : uncheckedCaption_);
}

void BitBoxGroup::setValue(std::uint32_t value) {
    for (QCheckBox* box : boxes_) {
        const bool checked = (value & box->property("Tag").toUInt()) != 0;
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
}

QCheckBox* BitBoxGroup::box(int bit) const {
    const int i = highestBit_ - bit;
    return i >= 0 && i < static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(i)]
                                                         : nullptr;
}
