#pragma once
// The SE98A window: the memory-module sensor design with its two SMBus boxes, "On"/"Off" Auto
// Write and a single window.

#include "panels/sensors/ModuleSensor.h"

#include <QPointer>

namespace kelmora {

class TfrmSE98 : public ModuleSensorPanel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "SE98(A) Temperature Sensor";
    static const modulesensor::ModuleSensorDesign Design;

    explicit TfrmSE98(MainFrame* frame) : ModuleSensorPanel(frame, Design) {}
};

extern QPointer<TfrmSE98> frmSE98;

} // namespace kelmora
