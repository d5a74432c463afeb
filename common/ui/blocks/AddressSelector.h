#pragma once
// The address list of a device window: a drop-down list without typing whose items are 8-bit
// addresses as texts ("0x40"). Selecting an item from code runs no change handling; the user's
// pick fires `addressChosen` with the value of the item's text and its index, so windows that
// keep the address in a variable set it there (launchers that select an item set the variable
// themselves).

#include <QComboBox>

#include <cstdint>
#include <optional>
#include <span>

// The value of an address text: "0x4A" gives 0x4A; nullopt for a text that is no 8-bit number.
std::optional<std::uint8_t> addressFromText(const QString& text);

class AddressSelector : public QComboBox {
    Q_OBJECT
public:
    explicit AddressSelector(QWidget* parent = nullptr, std::span<const char* const> items = {});

    // Replaces the items by `items`, in their order; selects nothing.
    void setAddresses(std::span<const char* const> items);
    // Selects item `index` from code.
    void select(int index);
    // The value of the current text; on a text that is no number the conversion error is shown
    // through the dialog seam and nullopt returned.
    std::optional<std::uint8_t> address();

signals:
    void addressChosen(std::uint8_t address, int index);
};
