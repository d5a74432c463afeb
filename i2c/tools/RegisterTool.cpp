/*
 * Holds what every register window shares: the name label, the Auto Write box and a guarded
 * pointer to the device window. A subclass builds its value control, places it with layoutWith and
 * calls start. From then on each activation and each user change first selects, in the device
 * grid, the register named in the caption. A change is written into that cell as hex, is sent when
 * Auto Write is on, and marks the device modified.
 */
#include "tools/RegisterTool.h"

#include "tools/Longi2c.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelmora {

RegisterTool::RegisterTool(TfrmLongI2C& device, QWidget* parent, const char* autoName,
                           const QString& autoHint)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      device_(&device) {
    // A tool window that stays on top, with a title bar and close button only; it is deleted when
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    lblRegName = new QLabel(QStringLiteral("Undefined Register"), this);
    lblRegName->setObjectName(QStringLiteral("lblRegName"));
    autoWrite_ = new AutoWriteBox(this, true);
    autoWrite_->setObjectName(QString::fromLatin1(autoName));
    autoWrite_->setToolTip(autoHint);
    connect(autoWrite_, &QCheckBox::toggled, this, &RegisterTool::autoClicked);
    // Run once so the caption colour matches the box's starting state.
    autoClicked();
}

void RegisterTool::layoutWith(QWidget* control) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRegName);
    layout->addWidget(control, 1);
    layout->addWidget(autoWrite_);
}

// The caption colour follows the box: green while on (COLORREF 0x008000), red while off.
void RegisterTool::autoClicked() {
    QPalette palette = autoWrite_->palette();
    palette.setColor(QPalette::WindowText,
                     autoWrite_->isChecked() ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00));
    autoWrite_->setPalette(palette);
}

std::optional<int> RegisterTool::registerNumber() {
    // Characters 2 and 3 of the caption, so "0x1F" gives "1F", which is 31.
    const auto number = parseHexOrComplain(windowTitle().mid(2, 2), this);
    if (!number)
        return std::nullopt;
    return int(*number);
}

void RegisterTool::setRegisterName(const QString& name) {
    lblRegName->setText(name);
}

std::optional<std::uint8_t> RegisterTool::cellValue() {
    const auto reg = registerNumber();
    // device_ is a QPointer, so once the device window is destroyed this gives nullopt instead of
    // calling it.
    if (!reg || !device_)
        return std::nullopt;
    return device_->registerValue(*reg, this);
}

bool RegisterTool::selectOwnRegister() {
    const auto reg = registerNumber();
    if (!reg || !device_)
        return false;
    device_->selectRegister(*reg);
    return true;
}

void RegisterTool::start() {
    if (const auto value = cellValue())
        showValue(*value);
    show();
    raise();
    // Set last, so the activations caused by show() and raise() do not yet reselect or reload.
    attached_ = true;
}

bool RegisterTool::event(QEvent* event) {
    // The base class handles the event first; the reload on activation only runs after start.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && attached_)
        FormActivate();
    return handled;
}

void RegisterTool::FormActivate() {
    if (!selectOwnRegister())
        return;
    if (const auto value = cellValue())
        showValue(*value);
}

void RegisterTool::valueChanged(std::uint8_t value) {
    // A change before start, or one whose register cannot be selected, is dropped without touching
    // the grid.
    if (!attached_ || !device_ || !selectOwnRegister())
        return;
    device_->setCellOf(device_->CurrentRegister(), hexByte(value));
    if (autoWrite_->isChecked())
        I2CWrite(value);
    device_->DeviceModified = true;
}

void RegisterTool::I2CWrite(std::uint8_t value) {
    if (!device_)
        return;
    // Only a NotSent status turns Auto Write off in this window; any other status leaves it on.
    const auto status = device_->writeCurrentRegister(value, NotSent);
    if (status == NotSent)
        autoWrite_->switchOff();
}

} // namespace kelmora
