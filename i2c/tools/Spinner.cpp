/*
 * Builds the spin window on RegisterTool. Its value control is HexSpinBox, a spin box limited to 0
 * to FF whose text is upper-case hex both ways. User changes go through spnOnChange to
 * valueChanged. showValue sets the box with its signals blocked, so loading a value sends nothing.
 */
#include "tools/Spinner.h"

#include "tools/Longi2c.h"
#include "ui/core/HexText.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kelmora {

QPointer<TfrmSpin> frmSpin;

HexSpinBox::HexSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(0, 0xFF);
    setDisplayIntegerBase(16);
}

QString HexSpinBox::textFromValue(int value) const {
    return hexByte(static_cast<std::uint32_t>(value));
}

int HexSpinBox::valueFromText(const QString& text) const {
    // Text the parser rejects gives 0.
    return static_cast<int>(parseHex(text.trimmed()).value_or(0));
}

QValidator::State HexSpinBox::validate(QString& text, int&) const {
    // Typed text is upper-cased in place. Blank text is Intermediate, so the box can be cleared
    // while typing, and a value above FF, such as "100", is Invalid.
    text = text.toUpper();
    if (text.trimmed().isEmpty())
        return QValidator::Intermediate;
    const auto value = parseHex(text.trimmed());
    return value && *value <= 0xFF ? QValidator::Acceptable : QValidator::Invalid;
}

TfrmSpin::TfrmSpin(TfrmLongI2C& device, QWidget* parent)
    : RegisterTool(device, parent, "chbUpdate",
                   QStringLiteral("Send I²C message when value changed")) {
    // Each new spin window replaces the previous one in frmSpin.
    frmSpin = this;
    lblRegName->setText(QStringLiteral("  Undefined Register"));
    spnRegister = new HexSpinBox(this);
    spnRegister->setObjectName(QStringLiteral("spnRegister"));
    layoutWith(spnRegister);
    connect(spnRegister, &QSpinBox::valueChanged, this, &TfrmSpin::spnOnChange);
    resize(200, 120);
}

void TfrmSpin::spnOnChange(int value) {
    valueChanged(static_cast<std::uint8_t>(value));
}

void TfrmSpin::showValue(std::uint8_t value) {
    const QSignalBlocker detach(spnRegister);
    spnRegister->setValue(value);
}

} // namespace kelmora
