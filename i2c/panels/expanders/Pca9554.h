#pragma once
// The PCA9534 / PCA9538 / PCA9554 / PCA9554A window: four 8-bit registers; the address comes
// from the unit's DeviceAddress, which the launcher and the address list set.

#include "panels/expanders/FourRegisterPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace kelmora {

namespace Pca9554 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 20> Addresses;
} // namespace Pca9554

class TfrmPCA9554 : public FourRegisterPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9554(MainFrame* frame);
};

extern QPointer<TfrmPCA9554> frmPCA9554;

} // namespace kelmora
