#pragma once
// The "Device Address" group of the sensor windows: a list of 8-bit addresses whose pick the
// window keeps in its DeviceAddress (selecting from code runs no change handling).

#include <cstdint>
#include <span>

class AddressSelector;
class QGroupBox;
class QWidget;

namespace kelmora {

struct AddressGroup {
    QGroupBox* group;
    AddressSelector* list; // "cmbAddress"
};

// `deviceAddress` takes the address of each item the user picks.
AddressGroup addressGroup(QWidget* window, std::span<const char* const> items,
                          std::uint8_t& deviceAddress);

} // namespace kelmora
