/*
 * Builds the slider window on RegisterTool: a vertical slider from 0 to 255 is its value control,
 * and the name label is hidden. User moves reach valueChanged. showValue sets the slider with its
 * signals blocked, so loading a value neither writes the cell nor sends it.
 */
#include "tools/Slider.h"

#include "tools/Longi2c.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace kelmora {

QPointer<TfrmSlider> frmSlider;

TfrmSlider::TfrmSlider(TfrmLongI2C& device, QWidget* parent)
    : RegisterTool(device, parent, "chbAuto",
                   QStringLiteral("Send I²C message when slider changed")) {
    // Each new slider window replaces the previous one in frmSlider.
    frmSlider = this;
    Slider = new QSlider(Qt::Vertical, this);
    Slider->setObjectName(QStringLiteral("Slider"));
    Slider->setRange(0, 255);
    Slider->setSingleStep(1);
    // Page Up and Page Down move by 16, one hex digit in the upper nibble.
    Slider->setPageStep(16);
    Slider->setMinimumHeight(180);
    lblRegName->hide();
    layoutWith(Slider);
    connect(Slider, &QSlider::valueChanged, this, &TfrmSlider::SliderChange);
    resize(150, 260);
}

void TfrmSlider::SliderChange(int value) {
    valueChanged(static_cast<std::uint8_t>(value));
}

void TfrmSlider::showValue(std::uint8_t value) {
    const QSignalBlocker detach(Slider);
    Slider->setValue(value);
    Slider->update();
}

void TfrmSlider::changeEvent(QEvent* event) {
    RegisterTool::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Slider->update(); // repainted when the window loses the focus
}

} // namespace kelmora
