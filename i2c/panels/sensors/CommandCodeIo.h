#pragma once
// The one-byte transfers of a window whose chip reads a register under one command code and
// writes it under another (the remote temperature monitors): each frame goes out as the window
// built it, and the window's RegisterDevice holds what moved, by each register's read address.
//
//   - a read holds its byte at the readable register of that code, only with status 0 (which
//     comes with its data byte); a failed read changes nothing;
//   - a write holds its byte at the register its code writes, whatever the status (the window
//     shows what it asked the chip to hold).

#include "devices/RegisterDevice.h"

#include <cstdint>
#include <vector>

namespace kelmora {

// 01 00 00 02 AW code value; reply[0] gets the status.
inline TAdapterStatus writeCodeByte(RegisterDevice& device, std::uint8_t code, std::uint8_t value,
                                    std::vector<std::uint8_t>& reply) {
    device.holdWritten(code, value);
    const std::uint8_t bytes[] = {value};
    return reply[0] = device.io().write(code, bytes, Status::HardwareNotDetected);
}

// 01 40 00 01 00 01 AW AR code; `reply` gets [status, value].
inline TAdapterStatus readCodeByte(RegisterDevice& device, std::uint8_t code,
                                   std::vector<std::uint8_t>& reply) {
    const TAdapterStatus status = device.io().read(code, 1, reply, Status::HardwareNotDetected);
    const RegisterDef* row = device.find(code);
    if (status == Status::Success && row && row->readable())
        device.setValue(code, reply[1]);
    return status;
}

} // namespace kelmora
