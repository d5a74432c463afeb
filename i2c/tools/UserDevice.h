#pragma once
// The bus side of the user-definable device: a chip of registers 0 to MaxRegister (at most 256
// one-byte registers), its register map filled from the definition, moved over RegisterIo.
//
//   write one   01 00 00 02 W reg value                 reply: the status
//   read one    01 40 00 01 00 01 W R reg               reply: status, value
//   read all    01 40 00 01 nH nL W R 00 00             reply: status, registers 0 to MaxRegister
//               (n = MaxRegister + 1; a pad byte follows the sub-address)
//   write all   one write frame at sub-address 0 with every register (count MaxRegister + 2)
//   byte mode   the write-one or read-one frame for every register in turn; a read run stops
//               only when a frame did not go out whole (a register whose reply was short or lost
//               keeps its value), a write run also when no reply came; what it shows at the end
//               is the last status that was not 0 (a success only when every register succeeded)
//
// Every status is shown through the status sink as it comes; the values are the caller's (the
// window keeps them as the texts of its grid).

#include "devices/RegisterDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class AdapterLink;

namespace kelmora {

class UserDevice {
public:
    static constexpr int Registers = 256;

    UserDevice(AdapterLink& link, RegisterIo::StatusSink sink, RegisterIo::Address address);

    int maxRegister() const { return maxRegister_; }
    // 0 to 255; anything else is clamped into that range.
    void setMaxRegister(int maxRegister);

    // Writes one register; `substitute` is the status of a frame that did not go out whole.
    TAdapterStatus writeOne(std::uint8_t reg, std::uint8_t value,
                            TAdapterStatus substitute = Status::HardwareNotDetected);
    // Reads one register; `value` gets it when the reply came whole.
    TAdapterStatus readOne(std::uint8_t reg, std::optional<std::uint8_t>& value);

    // The block transfers. readAll fills `values` (MaxRegister + 1 bytes) only when every byte
    // of the reply came; otherwise `values` is left empty.
    TAdapterStatus readAll(std::vector<std::uint8_t>& values);
    TAdapterStatus writeAll(std::span<const std::uint8_t> values);

    // Byte mode. `onValue` gets every register whose reply came whole.
    TAdapterStatus readEach(const std::function<void(int reg, std::uint8_t value)>& onValue);
    TAdapterStatus writeEach(std::span<const std::uint8_t> values);

private:
    void rebuild();
    TAdapterStatus finishRun(TAdapterStatus last);

    RegisterIo::StatusSink sink_;
    RegisterIo::Address address_;
    RegisterIo io_;
    int maxRegister_ = Registers - 1;
    std::vector<RegisterDef> rows_;
    std::unique_ptr<RegisterDevice> each_;  // one frame per register
    std::unique_ptr<RegisterDevice> block_; // every register in one frame
    std::optional<TAdapterStatus> failure_; // the last status of the run that was not 0
};

} // namespace kelmora
