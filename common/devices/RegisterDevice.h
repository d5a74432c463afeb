#pragma once
// A chip's registers as a device model: the register map (a constexpr table of RegisterDef
// rows, see devices/maps), the value of every register as last read, written or set by the
// window, and the transfers that move values between the model and the chip over RegisterIo.
//
// The values are held as the chip holds them, byte by byte at their register addresses (a
// register's bytes in the map's byte order), so that a window's register array is a view of
// them: bytes()[address]. A device made before its window (a unit's registers, which outlive
// the window) transfers once the window bound its RegisterIo, and sends nothing before.
//
// Addressing: a register of width w occupies w consecutive register addresses; its bytes go
// over the bus in the map's byte order. With Blocks::Runs the chip's pointer moves on after
// every byte, so readable (or writable) registers that follow each other without a gap move in
// one frame per run; with Blocks::EachRegister every register has a frame of its own.
// With Addressing::Pointer a pointer value names one whole register whatever its width (an
// LM75's two-byte temperature at pointer 0, its configuration at pointer 1): each register's
// bytes are held by its row alone and move in a frame of their own.
//
// Rules:
//   - a read stores values only when its status is 0 and every data byte came; a failed read
//     leaves every value as it was. `onRead` then runs once per stored register, in map order,
//     after the whole run arrived (so a window applies a month before the year that needs it);
//   - a write stores its value first and keeps it whatever the status (the window shows what
//     it asked the chip to hold);
//   - read-only registers are never written, write-only ones never read;
//   - Read All and Write All (and the range reads) run one step per frame with the stop rule of
//     the map's ChainRule; each step shows its status through RegisterIo's status sink;
//   - an address the map does not hold, a register the operation cannot move, or an address
//     the window cannot give sends nothing and returns the substitute status unshown.

#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "devices/maps/RegisterFacts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct RegisterMap {
    enum class ByteOrder : std::uint8_t { MsbFirst, LsbFirst };
    enum class Blocks : std::uint8_t { Runs, EachRegister };
    // Consecutive: a register of width w takes w consecutive addresses; Pointer: one pointer
    // value names one whole register.
    enum class Addressing : std::uint8_t { Consecutive, Pointer };

    std::span<const RegisterDef> registers;
    ByteOrder order = ByteOrder::MsbFirst;
    Blocks blocks = Blocks::Runs;
    Addressing addressing = Addressing::Consecutive;
    // The stop rule of the multi-frame operations; its substitute is the status of a frame that
    // did not go out whole or got no reply.
    ChainRule rule{};
};

class RegisterDevice;

// A window over its chip's register map that holds the chip's values in a RegisterDevice over
// that map.
class HeldRegisters : public MappedRegisters {
public:
    // The device holding the registers of chip `model` (a window that holds a group for each of
    // several chips: that chip's group's); null when it holds none.
    virtual const RegisterDevice* heldRegisters(std::string_view model) const = 0;

protected:
    ~HeldRegisters() = default;
};

class RegisterDevice {
public:
    RegisterDevice(RegisterIo io, RegisterMap map);
    // The values alone, at their reset values; transfers wait for bind().
    explicit RegisterDevice(RegisterMap map);

    // The transfers go over `io` from now on; unbind() ends that (the window that gave it
    // closes).
    void bind(RegisterIo io) { io_.emplace(std::move(io)); }
    void unbind() { io_.reset(); }
    // The bound RegisterIo, for the window's own frames to the chip (call only while bound).
    RegisterIo& io() { return *io_; }

    const RegisterMap& map() const { return map_; }
    // The row of the register at `address`, or null.
    const RegisterDef* find(std::uint8_t address) const;
    TAdapterStatus substitute() const { return map_.rule.substitute; }

    // The held value (0 for an address the map does not hold).
    std::uint32_t value(std::uint8_t address) const;
    // Sets the held value, masked to the register's width; nothing is sent.
    void setValue(std::uint8_t address, std::uint32_t value);
    // Holds the bytes of one run that moved on the bus from register `first` on, the chip's
    // pointer moving on after each byte: byte i on the one-byte register at first + i (addresses
    // the map does not hold and wider registers are passed over); nothing is sent.
    void holdRun(std::uint8_t first, std::span<const std::uint8_t> bytes);
    // Holds `value`, sent by a write under command code `code`, at the register that code writes
    // (a row's writeAt, or its address): a chip whose registers are written under codes of
    // their own keeps its values at their read addresses. A code no writable register takes
    // holds nothing; nothing is sent.
    void holdWritten(std::uint8_t code, std::uint32_t value);
    // Every held value to its reset value; nothing is sent.
    void reset();
    // The held values byte by byte, indexed by register address (addresses the map does not
    // hold are 0): the view a window's register array is. With pointer addressing the bytes
    // of each register in turn, in map order.
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // Writes the held value of one register.
    TAdapterStatus write(std::uint8_t address);
    // Holds `value`, then writes it.
    TAdapterStatus write(std::uint8_t address, std::uint32_t value);
    // Reads one register.
    TAdapterStatus read(std::uint8_t address);
    // The same with `substitute` in place of the map's: for a window whose routines substitute
    // by the register they move (a byte register's one status, a word register's another).
    TAdapterStatus write(std::uint8_t address, std::uint32_t value, TAdapterStatus substitute);
    TAdapterStatus read(std::uint8_t address, TAdapterStatus substitute);
    // Reads the registers whose addresses lie in [first, last], in map order.
    TAdapterStatus readRange(std::uint8_t first, std::uint8_t last);
    // Every readable register; every writable register.
    TAdapterStatus readAll();
    TAdapterStatus writeAll();

    // Runs for every register a read stored.
    std::function<void(const RegisterDef&)> onRead;

private:
    // Indexes of rows [begin, end) of the map that form one frame.
    struct Block {
        std::size_t begin;
        std::size_t end;
    };
    // The frames of a read or write of the registers in [first, last].
    std::vector<Block> blocks(bool reading, std::uint8_t first = 0x00,
                              std::uint8_t last = 0xFF) const;
    TAdapterStatus writeHeld(std::uint8_t address, TAdapterStatus substitute);
    TAdapterStatus readBlock(Block block, TAdapterStatus substitute);
    TAdapterStatus writeBlock(Block block, TAdapterStatus substitute);
    TAdapterStatus runBlocks(const std::vector<Block>& list, bool reading);
    int bytesOf(Block block) const;
    std::size_t indexOf(std::uint8_t address) const; // map size when absent

    // Where register `index` of the map sits in bytes_ and the place of its byte `b` (0 the
    // first on the bus).
    std::size_t at(std::size_t index, int b) const { return offsets_[index] + std::size_t(b); }
    std::uint32_t valueAt(std::size_t index) const;
    void store(std::size_t index, std::uint32_t value);

    std::optional<RegisterIo> io_;
    RegisterMap map_;
    std::vector<std::size_t> offsets_; // where each row's first byte sits in bytes_
    std::vector<std::uint8_t> bytes_;
};
