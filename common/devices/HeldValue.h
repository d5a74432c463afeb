#pragma once
// A window's variable that is a view of one register its RegisterDevice holds: reading it gives
// the held value in the window's terms, assigning it holds a new value (nothing is sent). A
// window whose named variables are its chip's registers (a configuration word, a threshold as a
// count of steps) keeps them as HeldValues, so that the variable and the device never differ.
//
// `fromHeld` and `toHeld` convert between the register and the window's terms (a threshold word
// and its count); without them the value is the register's as it stands.

#include "devices/RegisterDevice.h"

#include <cstdint>

template <class T> class HeldValue {
public:
    using FromHeld = T (*)(std::uint32_t);
    using ToHeld = std::uint32_t (*)(T);

    HeldValue(RegisterDevice& device, std::uint8_t address, FromHeld fromHeld = nullptr,
              ToHeld toHeld = nullptr)
        : device_(&device), address_(address), fromHeld_(fromHeld), toHeld_(toHeld) {}
    HeldValue(const HeldValue&) = delete;

    operator T() const {
        const std::uint32_t held = device_->value(address_);
        return fromHeld_ ? fromHeld_(held) : static_cast<T>(held);
    }
    HeldValue& operator=(T value) {
        device_->setValue(address_, toHeld_ ? toHeld_(value) : static_cast<std::uint32_t>(value));
        return *this;
    }
    HeldValue& operator=(const HeldValue& other) { return *this = static_cast<T>(other); }

private:
    RegisterDevice* device_;
    std::uint8_t address_;
    FromHeld fromHeld_;
    ToHeld toHeld_;
};
