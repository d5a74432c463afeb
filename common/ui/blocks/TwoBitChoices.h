#pragma once
// The two-bit pin fields of a register (or of a register pair) as drop-down lists: one list per
// pin, whose item index is the pin's two bits; the list of pin k stands for bits 2k+1:2k of the
// value. The lists stand from the highest pin down, each with a caption above it.
//
// Names and captions come from patterns in which "%1" stands for nameBase + k and labelBase + k
// ("cmbCC%1" with base 4 gives cmbCC4 for pin 0 of the second register). Each list carries the
// property "Tag": the register number given, or, with tag < 0, its bit position 2k.
//
// setValue() sets every list from a value and runs no change handling; a user's pick fires
// `chosen`, after which value() holds the lists' new value.

#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QComboBox;

struct TwoBitChoiceLayout {
    const char* namePattern = nullptr;
    const char* labelPattern = nullptr;
    int nameBase = 0;
    int labelBase = 0;
    int pins = 4;
    std::span<const char* const> items{}; // four texts, item index = the two bits
    int tag = -1;
};

class TwoBitChoices : public QWidget {
    Q_OBJECT
public:
    TwoBitChoices(const TwoBitChoiceLayout& choices, QWidget* parent = nullptr);

    std::uint32_t value() const;
    void setValue(std::uint32_t value);
    QComboBox* box(int pin) const { return boxes_[static_cast<std::size_t>(pin)]; }
    int pins() const { return static_cast<int>(boxes_.size()); }

signals:
    void chosen();

private:
    std::vector<QComboBox*> boxes_; // by pin
};
