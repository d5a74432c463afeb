// The default bench made from the catalogs, and the steps the catalog check and the screenshot
// program take with an entry's window.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"

#include "ui/blocks/HexByteEdit.h"
#include "ui/frame/AdapterChoice.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <optional>
#include <set>
#include <tuple>

namespace kelmora::catalog {

namespace {
// Formats the low byte as "0x" followed by two upper-case hex digits, so 0x1A5 gives "0xA5". Eight
// chars leave room for the four characters and the terminator.
std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

// "0xA0", "A0" or "a0" as a number; nullopt for anything else.
std::optional<std::uint8_t> addressValue(QString text) {
    // "0x" is stripped without regard to case before the base-16 parse. The isEmpty check rejects
    // a bare "0x", and the range check rejects text like "1A0".
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty() || value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

QWidget* addressControl(QWidget& window, const Entry& entry) {
    // A named control is looked up only by that name, with no fall back to the default names. If
    // it is missing, the result is nullptr, and pointAt and shownAddress then give false and
    // nullopt.
    if (entry.addressControl)
        return window.findChild<QWidget*>(QString::fromUtf8(entry.addressControl));
    for (const char* name : {"cmbAddress", "edtAddress", "lblAddress"})
        if (auto* control = window.findChild<QWidget*>(QString::fromUtf8(name)))
            return control;
    return nullptr;
}
} // namespace

} // namespace kelmora::catalog

namespace kelmora {

std::string defaultBenchText() {
    using namespace catalog;
    std::string text = "; Kelmora's default simulated bench, made from its chip catalogs.\n";
    // The key is adapter, address and model, so entries that name the same chip produce only one
    // i2c line.
    std::set<std::tuple<int, int, std::string>> placed;
    // Every entry is scanned once for each adapter, so each chip line appears under its own
    // adapter's section.
    for (std::size_t adapter = 0; adapter < benchAdapters().size(); ++adapter) {
        text += "[adapter]\nproduct = 0x2000\nserial = ";
        text += benchAdapters()[adapter].serial;
        text += "\nrevision = 0x19\n";
        for (const Family& family : families())
            for (const Entry& entry : family.entries) {
                const BenchPlace& chip = entry.chip;
                // An entry with no model has no chip on the bench.
                if (!chip.model || chip.adapter != int(adapter) ||
                    !placed.emplace(chip.adapter, chip.address, chip.model).second)
                    continue;
                // The entry holds the 8-bit write address and the bench line takes the 7-bit one,
                // so 0x70 is written as "0x38".
                text += "i2c = " + hexByte(chip.address >> 1u) + ' ' + chip.model;
                text += chip.alive ? " demo\n" : "\n";
            }
    }
    return text;
}

} // namespace kelmora

namespace kelmora::catalog {

bool chooseAdapter(TfrmMain& frame, int adapter) {
    return chooseBenchAdapter(frame, benchAdapters(), adapter);
}

bool pointAt(QWidget& window, const Entry& entry) {
    // An empty addressControl means the window uses a fixed address, while nullptr means the
    // default control names are tried.
    if (entry.addressControl && !*entry.addressControl)
        return true; // the window talks to its chip's fixed address
    QWidget* control = addressControl(window, entry);
    const std::uint8_t address = entry.chip.address;
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Each item's text is parsed and compared with the chip's address.
        for (int index = 0; index < list->count(); ++index)
            if (addressValue(list->itemText(index)) == address) {
                list->setCurrentIndex(index);
                // activated is emitted by hand because setCurrentIndex alone does not emit it, and
                // the window reacts to activated as if the user had picked the item.
                emit list->activated(index); // as the user's pick
                return true;
            }
        return false;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Typed, then left for another control of the window.
        edit->setText(QString::fromStdString(hexByte(address)).mid(2));
        // A FocusOut event is sent so that whatever the window does when the user leaves the field
        // runs now.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &leave);
        return true;
    }
    // A label cannot be changed, so the result is true only when it already shows the chip's
    // address.
    if (auto* label = qobject_cast<QLabel*>(control))
        return addressValue(label->text()) == address;
    return false;
}

std::optional<std::uint8_t> shownAddress(QWidget& window, const Entry& entry) {
    if (entry.addressControl && !*entry.addressControl)
        return std::nullopt;
    QWidget* control = addressControl(window, entry);
    if (auto* list = qobject_cast<QComboBox*>(control))
        return addressValue(list->currentText());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return addressValue(edit->text());
    if (auto* label = qobject_cast<QLabel*>(control))
        return addressValue(label->text());
    return std::nullopt;
}

void readChip(QWidget& window, const Entry& entry) {
    for (const char* name : entry.read)
        if (auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name)))
            button->click();
    // Lets the events queued by the clicks run before the caller inspects the window.
    QCoreApplication::processEvents();
}

} // namespace kelmora::catalog
