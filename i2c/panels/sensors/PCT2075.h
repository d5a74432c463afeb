#pragma once
// The PCT2075 window: the LM75-type design with 27 addresses from 0x50, typed thresholds, the
// idle-time register Tidle and polling of the temperature; Auto Write on at start.

#include "panels/sensors/TemperatureSensor.h"

#include <QPointer>

namespace kelmora {

class TfrmPCT2075 : public TemperatureSensorPanel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "PCT2075 Fm+ Temperature Sensor with 1°C accuracy ";
    static const tempsensor::SensorDesign Design;

    explicit TfrmPCT2075(MainFrame* frame) : TemperatureSensorPanel(frame, Design) {}
};

extern QPointer<TfrmPCT2075> frmPCT2075;

} // namespace kelmora
