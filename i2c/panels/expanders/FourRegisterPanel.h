#pragma once
// The window of the 8-bit (and 4-bit) four-register I/O expanders: input, output, polarity
// inversion and configuration, each a group of the register-rows design with its hex field, bit
// boxes and Read / Write buttons, "Read All", "Write All", Auto Write and the device address.
// The windows of this design differ only in their FourRegisterWindow data; each has a thin
// class of its own name.

#include "devices/maps/FourRegisterMaps.h"
#include "panels/expanders/RegisterRowsPanel.h"

#include <QByteArray>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>

class QLabel;

namespace kelmora {

struct FourRegisterWindow {
    const char* caption;
    const FourRegisterChip* chip; // the register map (its first port), which the chip serves too
    int bits = std::popcount(chip->pinMask); // boxes per register, bits-1 down to 0
    // The address list; empty: a fixed address in the label lblAddress, set by the launcher.
    std::span<const char* const> addresses{};
    const char* fixedAddress = nullptr;
    std::uint8_t* deviceAddress = nullptr; // the unit's DeviceAddress, set by the list
    bool createSelectsFirst = false;       // creation selects item 0 and sets DeviceAddress
    TAdapterStatus substitute = Status::HardwareNotDetected;
    ChainStop writeAllStop = ChainStop::AtFirstFailure;
    // A single Read shows its status after the field's change handling (which may write), Read
    // All and Write All theirs once at the end; else every transfer shows its own.
    bool readStatusLast = true;
    // The input field's text at open; the other fields open at their registers' power-on values.
    const char* inputStart = "FF";
    bool inputUndefined = false; // the input boxes open grey, captioned "Undefined"
};

// The register-rows tables of a four-register window, made from its data.
struct FourRegisterTables {
    explicit FourRegisterTables(const FourRegisterWindow& chip);

    std::array<QByteArray, 4> legends_;
    std::array<RowSpec, 4> rows_{};
    std::array<GroupSpec, 4> groups_{};
    std::array<RegisterTransfer, 4> readAll_{};
    std::array<RegisterTransfer, 3> writeAll_{};
    RegisterRowsWindow design_;
};

class FourRegisterPanel : public RegisterRowsPanel {
    Q_OBJECT
public:
    FourRegisterPanel(MainFrame* frame, const FourRegisterWindow& chip);

    AutoWriteBox* chbAuto = nullptr;
    HexByteEdit* edtRead = nullptr;
    HexByteEdit* edtOutput = nullptr;
    HexByteEdit* edtPolarity = nullptr;
    HexByteEdit* edtConfig = nullptr;

private:
    FourRegisterPanel(MainFrame* frame, std::unique_ptr<FourRegisterTables> tables);
    std::unique_ptr<FourRegisterTables> tables_; // made before the panel, which refers to them
};

} // namespace kelmora
