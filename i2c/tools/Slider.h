#pragma once
// The slider window of the user-definable device: one register's value on a vertical slider.

#include "tools/RegisterTool.h"

class QSlider;

namespace kelmora {

class TfrmSlider : public RegisterTool {
    Q_OBJECT
public:
    TfrmSlider(TfrmLongI2C& device, QWidget* parent);

    QSlider* Slider = nullptr;

public slots:
    void SliderChange(int value);

protected:
    void showValue(std::uint8_t value) override;
    void changeEvent(QEvent* event) override;
};

// The newest slider window.
extern QPointer<TfrmSlider> frmSlider;

} // namespace kelmora
