#pragma once
// The PCA9502 window: the GPIO registers of the bridge at sub-addresses 50h, 58h, 60h, 70h, over
// the chip's map; the I/O state field opens at "00", the others at their power-on values.
// A new window opens on every click of its menu item; each works on its own address list.

#include "devices/maps/Pca9502Map.h"
#include "panels/expanders/TaggedExpanderPanel.h"

#include <QPointer>

#include <array>

namespace kelmora {

namespace PCA9502 {
extern const std::array<const char*, 16> Addresses;
} // namespace PCA9502

class TfrmPCA9502 : public TaggedExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9502(MainFrame* frame);
    ~TfrmPCA9502() override;
};

extern QPointer<TfrmPCA9502> frmPCA9502;

} // namespace kelmora
