#pragma once
// The PCT2202 window: the LM75-type design with a 16-bit configuration word, a 12-bit (13-bit in
// extended mode) temperature of 0.0625 degC, typed thresholds and polling; Read All and Write
// All end with the configuration once more.

#include "panels/sensors/TemperatureSensor.h"

#include <QPointer>

namespace kelmora {

class TfrmPCT2022 : public TemperatureSensorPanel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "PCT2202 Fm+ Temperature Sensor with 1°C accuracy ";
    static const tempsensor::SensorDesign Design;

    explicit TfrmPCT2022(MainFrame* frame) : TemperatureSensorPanel(frame, Design) {}
};

extern QPointer<TfrmPCT2022> frmPCT2022;

} // namespace kelmora
