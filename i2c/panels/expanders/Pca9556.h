#pragma once
// The PCA9556 / PCA9557 window: four 8-bit registers through the frame window's I2C routines;
// it opens on the first address and shows the input as undefined until the first read.

#include "panels/expanders/FourRegisterPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace kelmora {

namespace Pca9556 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 8> Addresses;
} // namespace Pca9556

class TfrmPCA9556 : public FourRegisterPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9556(MainFrame* frame);
};

extern QPointer<TfrmPCA9556> frmPCA9556;

} // namespace kelmora
