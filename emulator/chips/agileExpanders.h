#pragma once
// The Agile I/O expanders: the classic input, output, polarity inversion and configuration
// registers plus the extended set (output drive strength, input latch, pull-up/pull-down enable
// and selection, interrupt mask and status, output port configuration), one table per layout:
//
//   8-bit  (PCAL6408A, PCAL9538, PCAL9554): 00h-03h, 40h-46h, 4Fh; the pointer stays where the
//          command byte put it, so further bytes repeat one register.
//   16-bit (PCAL6416A, PCAL9535A, PCAL9539A, PCAL9555A): 00h-07h and 40h-4Fh in pairs, port 0 at
//          the even number; after each byte the pointer moves to the other register of its
//          pair, as on the PCA9555 (drive strength: 40h/41h and 42h/43h).
//   24-bit (PCAL6524): a flat map 00h-76h with three registers a kind (one a port) and the
//          interrupt edge, clear, input status, per-pin output configuration and switch
//          debounce. Bit 7 of the command byte is the auto-increment flag: set, the pointer
//          moves on to the next register of the map after each byte; clear, it stays, so a
//          transfer of several bytes repeats one register. 68h-6Ah (interrupt clear) are
//          write-only and read 00h. The chip answers the Device ID read and takes the general
//          call's software reset.
//
// Writes to read-only registers are acknowledged and ignored; a command byte that names no
// register is not acknowledged. Pins: "IO0".."IO7" on the 8-bit parts, "IOp_b" ("IO1_5") on
// the others. An output pin (configuration bit 0) shows its output register; an input pin what
// a test drives (high until a test drives it). The input register reads the
// levels XOR the polarity; a latched input keeps the level that raised its interrupt until the
// input register is read. An input change on a pin whose mask bit is 0 sets its interrupt
// status bit (on the 24-bit part as the pin's edge setting asks); reading the port's input
// register, or writing a 1 to its interrupt clear bit, clears it.

#include "devices/maps/AgileExpanderMaps.h"
#include "emulator/ChipModelTable.h"
#include "emulator/I2cDevice.h"
#include "emulator/chips/expanders.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class AgileLayout : std::uint8_t { Byte8, Pair16, Flat24 };

// A chip of agileExpanderChips (devices/maps/AgileExpanderMaps.h), whose map the chip serves,
// with the pointer rule of its layout.
struct AgileExpanderType {
    std::string_view name;
    AgileLayout layout = AgileLayout::Byte8;
    std::optional<std::array<std::uint8_t, 3>> deviceId{};
    RegisterRows registers{};
};

std::span<const AgileExpanderType> agileExpanderTypes();
const ChipModelTable& agileExpanderModels();

class AgileExpander : public I2cDevice, public ReservedAddressTarget, public MappedRegisters {
public:
    // What a register is to the chip.
    enum class Kind : std::uint8_t {
        Input,
        Output,
        Polarity,
        Config,
        Drive,
        Latch,
        PullEnable,
        PullSelect,
        Mask,
        IntStatus,
        OutputConfig,
        IntEdge,
        IntClear,
        InputStatus,
        PinOutputConfig,
        DebounceEnable,
        DebounceCount,
    };
    struct Register {
        std::uint8_t index;
        Kind kind;
        std::uint8_t port; // the port (or for two-bit kinds the half port) it serves
        std::uint8_t reset;
    };

    explicit AgileExpander(const AgileExpanderType& type);

    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    std::optional<std::array<std::uint8_t, 3>> deviceId() const override { return type_.deviceId; }
    bool softwareReset() override;

    // A register as the chip holds it (the input registers as they read now, without the
    // clearing a read does); 00h for an index outside the map.
    std::uint8_t reg(std::uint8_t index) const;
    std::uint8_t pointer() const { return pointer_; }
    int ports() const;

private:
    std::optional<int> pinIndex(std::string_view name) const;
    const Register* find(std::uint8_t index) const;
    const Register* ofKind(Kind kind, int port) const;
    std::uint8_t value(Kind kind, int port) const;
    bool level(int pin) const;
    std::uint8_t levels(int port) const;
    void advance();
    void pinsChanged(std::array<std::uint8_t, 3> before);
    void reset();

    const AgileExpanderType& type_;
    std::vector<Register> map_; // the map's rows by kind and port
    std::array<std::uint8_t, 128> regs_{};
    std::array<std::uint8_t, 3> latched_{}; // levels held by latched inputs
    std::array<std::uint8_t, 3> held_{};    // which inputs hold a latched level
    std::uint32_t driven_ = 0xFFFFFF;
    std::uint8_t pointer_ = 0;
    bool increment_ = false;
    bool expectCommand_ = false;
};
