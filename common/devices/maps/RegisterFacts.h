#pragma once
// A chip's register facts: its registers by name, with address, width, access and the value the
// chip holds after power-on. A window keeps its values in a RegisterDevice over these rows and
// the simulated chip serves the same rows, so both read one table per chip.
//
// Most chips read and write a register at one address. A chip with command codes of its own for
// reading and for writing a register names the write code in `writeAt`; a write-only register's
// one code is its `address`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct RegisterDef {
    enum Access : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };

    std::string_view name;
    std::uint8_t address = 0;
    std::optional<std::uint8_t> writeAt{}; // where a write goes when not to `address`
    std::uint8_t width = 1;                // bytes, 1 to 4
    Access access = ReadWrite;
    std::uint32_t reset = 0; // the value after power-on (and what RegisterDevice::reset() gives)

    constexpr bool readable() const { return access != WriteOnly; }
    constexpr bool writable() const { return access != ReadOnly; }
    // The address a write of the register names.
    constexpr std::uint8_t writeAddress() const { return writeAt.value_or(address); }
    constexpr bool operator==(const RegisterDef&) const = default;
};

using RegisterRows = std::span<const RegisterDef>;

// The row named `name`, or null.
constexpr const RegisterDef* findRegister(RegisterRows rows, std::string_view name) {
    for (const RegisterDef& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The index of the row named `name` in the map, -1 when it has none. The lookups below that run
// in constant initialisers go by index: the sanitizer build's compiler does not take a test of a
// row's address there.
constexpr int registerIndex(RegisterRows rows, std::string_view name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Whether the map has a register named `name`.
constexpr bool hasRegister(RegisterRows rows, std::string_view name) {
    return registerIndex(rows, name) >= 0;
}

// The address of the register named `name`; -1 when the map has none.
constexpr int registerAddress(RegisterRows rows, std::string_view name) {
    const int i = registerIndex(rows, name);
    return i >= 0 ? rows[static_cast<std::size_t>(i)].address : -1;
}

// The address a write of the register named `name` goes to; -1 when the map has none.
constexpr int writeAddress(RegisterRows rows, std::string_view name) {
    const int i = registerIndex(rows, name);
    return i >= 0 ? rows[static_cast<std::size_t>(i)].writeAddress() : -1;
}

// The index of the writable register a write to `address` names, -1 when the map has none.
constexpr int writtenRegisterIndex(RegisterRows rows, std::uint8_t address) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].writable() && rows[i].writeAddress() == address)
            return static_cast<int>(i);
    return -1;
}

// How many registers of one kind the map has: the rows named `kind` itself or `kind` and a number
// ("PWM": PWM0, PWM1, ... but not PWMALL).
constexpr int countRegisters(RegisterRows rows, std::string_view kind) {
    int count = 0;
    for (const RegisterDef& row : rows) {
        if (!row.name.starts_with(kind))
            continue;
        bool numbered = true;
        for (const char c : row.name.substr(kind.size()))
            numbered = numbered && c >= '0' && c <= '9';
        count += numbered ? 1 : 0;
    }
    return count;
}

// The first address after the map's last register.
constexpr int addressSpan(RegisterRows rows) {
    int end = 0;
    for (const RegisterDef& row : rows)
        end = row.address + row.width > end ? row.address + row.width : end;
    return end;
}

// The power-on value of a field over `count` consecutive registers from `first`, the first the
// low byte (a pair's odd register the high digits); 0 for a register the map does not hold. It
// tests rows' addresses, so it runs when a window opens, never in a constant initialiser.
inline std::uint32_t powerOnValue(RegisterRows rows, int first, int count = 1) {
    std::uint32_t value = 0;
    for (const RegisterDef& row : rows)
        if (row.address >= first && row.address < first + count)
            value |= row.reset << (8 * (row.address - first));
    return value;
}

// Whether two maps hold the same registers in the same order.
constexpr bool sameRegisters(RegisterRows a, RegisterRows b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

// The row of chip `name` in a family's table of chips (rows with a `name`), or null.
template <class Row, std::size_t N>
constexpr const Row* findChipRow(const Row (&rows)[N], std::string_view name) {
    for (const Row& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// What a chip window and a simulated chip built over a register map tell of it: the catalog's
// check compares the two for every entry.
class MappedRegisters {
public:
    virtual RegisterRows registerMap() const = 0;
    // The map of chip `model`: a window that holds a group for each of several chips names the
    // map of that chip's group (none when it has no such group or the chip no map); a window or
    // chip of one map has it for every name.
    virtual RegisterRows registerMapOf(std::string_view model) const {
        static_cast<void>(model);
        return registerMap();
    }

protected:
    ~MappedRegisters() = default;
};
