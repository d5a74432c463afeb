#pragma once
// The SE97B window: the memory-module sensor design with three more capability boxes, six SMBus
// boxes, coloured "Automatic Write" captions; a new window on every click of its menu item.

#include "panels/sensors/ModuleSensor.h"

#include <QPointer>

namespace kelmora {

class TfrmSE97 : public ModuleSensorPanel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "SE97B Temperature Sensor";
    static const modulesensor::ModuleSensorDesign Design;

    explicit TfrmSE97(MainFrame* frame) : ModuleSensorPanel(frame, Design) {}
};

// The newest SE97B window.
extern QPointer<TfrmSE97> frmSE97;

} // namespace kelmora
