#pragma once
// The PCA9535 / PCA9539 / PCA9555 window: eight registers in pairs (port 0 at the even number):
// inputs 0/1, outputs 2/3, polarity 4/5, configuration 6/7. Single registers and pairs are
// read and written; Read All reads the four pairs, Write All writes the three writable ones.

#include "devices/RegisterIo.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class AddressSelector;
class HexByteEdit;
class QLabel;
class RegisterRow;

namespace kelmora {

namespace Pca9555 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 12> Addresses;
} // namespace Pca9555

class TfrmPCA9555 : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9555(MainFrame* frame);

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QLabel* edtRegister0 = nullptr;
    QLabel* edtRegister1 = nullptr;

    // The window's bus routines; the writes show their status, the reads only return it.
    TAdapterStatus WriteByte(std::uint8_t subaddress, std::uint8_t databyte);
    TAdapterStatus WriteWord(std::uint8_t subaddress, std::uint8_t databyte0,
                             std::uint8_t databyte1);
    TAdapterStatus ReadByte(std::uint8_t subaddress);
    TAdapterStatus ReadWord(std::uint8_t subaddress);

public slots:
    void btnReadInputClick();
    void btnReadAllClick();
    void btnWriteAllClick();

private:
    RegisterRow* row(int reg) const { return rows_[static_cast<std::size_t>(reg - 2)]; }
    // Shows a pair read by ReadWord at `even` (change handling runs: write-back under Auto Write).
    void showPair(int even);
    void readPair(int even);
    void writePair(int even);
    // The values of a pair's two fields; nullopt after a conversion error.
    std::optional<std::array<std::uint8_t, 2>> pairValues(int even);

    RegisterIo io_;
    std::vector<std::uint8_t> ReplyBuffer;
    std::array<RegisterRow*, 6> rows_{}; // registers 2 to 7
};

extern QPointer<TfrmPCA9555> frmPCA9555;

} // namespace kelmora
