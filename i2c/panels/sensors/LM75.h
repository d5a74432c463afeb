#pragma once
// The LM75A/LM75B window: the temperature-sensor design with eight addresses from 0x90, a
// configuration byte and Auto Write off at start.

#include "panels/sensors/TemperatureMath.h"
#include "panels/sensors/TemperatureSensor.h"

#include <QPointer>

namespace kelmora {

namespace lm75 {
// The configuration byte's four lists, shared by the LM75-type windows.
extern const std::span<const tempsensor::ConfigField> ConfigFields;
// The 11-bit temperature of 0.125 degC.
constexpr tempsensor::TemperatureFormat Temperature{
    .shift = 5, .step = 0.125, .precision = 6, .decimals = 3};
} // namespace lm75

class TfrmLM75A : public TemperatureSensorPanel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "LM75A/LM75B Digital Temperature and Thermal Watchdog";
    static const tempsensor::SensorDesign Design;

    explicit TfrmLM75A(MainFrame* frame) : TemperatureSensorPanel(frame, Design) {}
};

extern QPointer<TfrmLM75A> frmLM75A;

} // namespace kelmora
