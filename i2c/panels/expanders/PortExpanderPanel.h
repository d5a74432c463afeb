#pragma once
// The window of the quasi-bidirectional I/O expanders without registers, 8-bit (one port) or
// 16-bit (two ports): a write sends the port bytes straight after the address, a read returns
// the pins. Reads show what they read in the read fields and items and never write; the write
// fields and items follow each other, and with Auto Write on a change of port 0 writes port 0
// alone while a change of port 1 (or a click on a write item) writes both ports. Both offer the
// general call's software reset and the Device ID read. Every transaction takes the address
// from the list's current text, so each window keeps its own chip.
//
// Controls by port count (1 / 2): read buttons btnRead / btnReadPort0 and btnReadPorts, read
// fields edtRead / edtReadPort0, edtReadPort1, write buttons btnWrite / btnWritePort0 and
// btnWritePorts, write fields edtWrite / edtWritePort0, edtWritePort1. The check groups
// chbReadRegister and chbWriteRegister hold one item per pin from the highest down, named
// chbReadP<n> and chbWriteP<n> and captioned "P<n>"; on the 16-bit window the items of port 1
// fill the first column.

#include "devices/RegisterIo.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <array>
#include <cstdint>
#include <optional>

class AddressSelector;
class BitBoxGroup;

class HexByteEdit;
class QGroupBox;
class QLineEdit;

namespace kelmora {

class DeviceIdGroup;
class SoftwareResetGroup;

class PortExpanderPanel : public DeviceWindow {
    Q_OBJECT
public:
    PortExpanderPanel(MainFrame* frame, int ports);

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAuto = nullptr;
    SoftwareResetGroup* grbSoftwareReset = nullptr;
    DeviceIdGroup* grbDeviceID = nullptr;
    BitBoxGroup* chbReadRegister = nullptr;
    BitBoxGroup* chbWriteRegister = nullptr;

    // Port 0 alone; both ports (port 0 first). Each shows its status.
    TAdapterStatus WriteByte(std::uint8_t DataByte);
    TAdapterStatus WritePorts(std::uint8_t port0, std::uint8_t port1);

private:
    std::optional<std::uint8_t> address();
    // The values of all write fields; nullopt after a conversion error.
    std::optional<std::array<std::uint8_t, 2>> writeValues();
    void readPorts(int count);
    void writeFieldChanged(int port);
    void writeItemClicked();

    int ports_;
    RegisterIo io_;
    std::array<QLineEdit*, 2> readFields_{};
    std::array<HexByteEdit*, 2> writeFields_{};
};

} // namespace kelmora
