#pragma once
// The PCA9535 / PCA9539 / PCA9555 window: eight registers in pairs (port 0 at the even number):
// inputs 0/1, outputs 2/3, polarity 4/5, configuration 6/7, rows of the register-rows design.
// Single registers and pairs are read and written; a Read under Auto Write writes a changed
// value back and shows its status last; Read All reads the four pairs with Auto Write
// suspended, Write All writes the three writable ones and stops only at a frame not sent whole;
// both show the status once. Writes take 255, reads 170 when a frame is not sent whole. The
// launcher selects the address.

#include "panels/expanders/RegisterRowsPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace kelmora {

namespace Pca9555 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 12> Addresses;
} // namespace Pca9555

class TfrmPCA9555 : public RegisterRowsPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9555(MainFrame* frame);

    AutoWriteBox* chbAutoWrite = nullptr;
    HexByteEdit* edtRegister0 = nullptr;
    HexByteEdit* edtRegister1 = nullptr;
};

extern QPointer<TfrmPCA9555> frmPCA9555;

} // namespace kelmora
