/*
 * Turns address texts such as "0x40" into byte values and keeps a non-editable address list in
 * sync from code. Changes made from code are kept silent with signal blockers, so only the user's
 * pick reaches addressChosen. address() reads the current text and shows a dialog when it holds no
 * valid address.
 */
#include "ui/blocks/AddressSelector.h"

#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"

#include <QSignalBlocker>

std::optional<std::uint8_t> addressFromText(const QString& text) {
    // A text without the prefix is refused: "40" gives nullopt, "0X40" gives 0x40.
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return std::nullopt;
    const auto value = parseHex(text.mid(2));
    if (!value || *value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

AddressSelector::AddressSelector(QWidget* parent, std::span<const char* const> items)
    : QComboBox(parent) {
    setEditable(false);
    setAddresses(items);
    // activated fires only for the user's picks, never for setCurrentIndex() from code.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (const auto value = addressFromText(itemText(index)))
            emit addressChosen(*value, index);
    });
}

void AddressSelector::setAddresses(std::span<const char* const> items) {
    const QSignalBlocker quiet(this);
    clear();
    for (const char* item : items)
        addItem(QString::fromUtf8(item));
    // Index -1 leaves the list with no current item, so currentText() is empty until one is
    // chosen.
    setCurrentIndex(-1);
}

void AddressSelector::select(int index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

std::optional<std::uint8_t> AddressSelector::address() {
    const QString text = currentText();
    const auto value = addressFromText(text);
    if (!value)
        dialogs().error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
