#pragma once
// The window of the 8-bit (and 4-bit) four-register I/O expanders: input, output, polarity
// inversion and configuration, each as a hex field with its bit boxes and Read / Write buttons,
// "Read All", "Write All", Auto Write and the device address. The windows of this design differ
// only in their FourRegisterWindow data; each has a thin class of its own name.

#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <array>
#include <cstdint>
#include <span>

class AddressSelector;
class BitBoxGroup;
class HexByteEdit;
class QLabel;
class RegisterRow;

namespace kelmora {

struct FourRegisterWindow {
    const char* caption;
    int bits = 8; // boxes per register, bits-1 down to 0
    // The address list; empty: a fixed address in the label lblAddress, set by the launcher.
    std::span<const char* const> addresses{};
    const char* fixedAddress = nullptr;
    std::uint8_t* deviceAddress = nullptr; // the unit's DeviceAddress, set by the list
    bool createSelectsFirst = false;       // creation selects item 0 and sets DeviceAddress
    TAdapterStatus substitute = Status::HardwareNotDetected;
    ChainStop writeAllStop = ChainStop::AtFirstFailure;
    // A single Read shows its status after the field's change handling (which may write).
    bool readStatusLast = true;
    std::array<const char*, 4> start{"FF", "FF", "00", "FF"}; // field texts, registers 0-3
    bool inputUndefined = false; // the input boxes open grey, captioned "Undefined"
};

class FourRegisterPanel : public DeviceWindow {
    Q_OBJECT
public:
    FourRegisterPanel(MainFrame* frame, const FourRegisterWindow& chip);

    QLabel* lblAddress = nullptr;          // windows with a fixed address
    AddressSelector* cmbAddress = nullptr; // windows with a list
    AutoWriteBox* chbAuto = nullptr;
    HexByteEdit* edtRead = nullptr;
    HexByteEdit* edtOutput = nullptr;
    HexByteEdit* edtPolarity = nullptr;
    HexByteEdit* edtConfig = nullptr;

public slots:
    void btnReadAllClick();
    void btnWriteAllClick();

private:
    std::optional<std::uint8_t> address();
    void readRegister(RegisterRow& row);
    std::optional<TAdapterStatus> readInto(RegisterRow& row, RegisterIo::Show show);
    TAdapterStatus writeRegister(int reg, std::uint32_t value, RegisterIo::Show show);

    const FourRegisterWindow& data_;
    RegisterIo io_;
    std::array<RegisterRow*, 4> rows_{};
};

} // namespace kelmora
