/*
 * Builds the register tables and per-model extras of the flagged expanders, and FlaggedExpander,
 * which adds pins, a live input register and reset and alert hooks to RegisterChip. The
 * constructor snapshots every register as the power-on image, and powerOn() writes it back for the
 * general call's reset and for the reset call. Reads go through RegisterChip::read() to move the
 * pointer, then an input-register read is replaced by levels computed from the configuration,
 * output and polarity registers and the test-driven pins. flaggedExpanderModels() joins the two
 * tables by name.
 */
#include "emulator/chips/flaggedExpanders.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {
using enum RegisterAccess;
using Id = std::array<std::uint8_t, 3>;

// ---- PCA9574 and PCA9575: names, access and power-on values from their maps; the bus-hold /
// pull-up enable registers keep bits 1-0.
constexpr RegisterSpec pca9574Regs[] = {
    {.index = std::uint8_t(registerAddress(pca9574Map, "PULLENABLE")), .writeMask = 0x03},
};
constexpr RegisterSpec pca9575Regs[] = {
    {.index = std::uint8_t(registerAddress(pca9575Map, "PULLENABLE0")), .writeMask = 0x03},
    {.index = std::uint8_t(registerAddress(pca9575Map, "PULLENABLE1")), .writeMask = 0x03},
};

// ---- PCA9502 GPIO block: its registers, access and power-on values from its map; IOCONTROL
// keeps bits 3 and 0.
constexpr RegisterSpec pca9502Regs[] = {
    {.index = std::uint8_t(registerAddress(pca9502::Map, "IOCONTROL")), .writeMask = 0x09},
};

// ---- 40-bit parts: names, access and power-on values from their maps; ALLBNK keeps bits 7 and
// 4-0, MODE bits 4, 3, 1 and 0.
constexpr RegisterSpec maskedSpec(RegisterRows map, std::string_view name, std::uint8_t mask) {
    // Takes the row's reset value from the map along with its address, so the spec keeps the
    // power-on value while it narrows the writable bits.
    const RegisterDef& row = map[std::size_t(registerIndex(map, name))];
    return {.index = row.address, .reset = std::uint8_t(row.reset), .writeMask = mask};
}
constexpr RegisterSpec pca9698Regs[] = {
    maskedSpec(pca9698Map, "ALLBNK", 0x9F),
    maskedSpec(pca9698Map, "MODE", 0x1B),
};

// The PCA9502's pointer mask 78h keeps sub-address bits 6-3 and drops the channel bits 2-1, so 52h
// reaches IODir as 50h does. PCA9505 and PCA9506 carry no specs and use their maps as they stand.
constexpr RegisterChipType flaggedTypes[] = {
    {.name = "PCA9574",
     .registers = 8,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x07,
     .specs = pca9574Regs,
     .map = pca9574Map},
    {.name = "PCA9575",
     .registers = 16,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x0F,
     .specs = pca9575Regs,
     .map = pca9575Map},
    {.name = "PCA9502",
     .registers = 256,
     .increment = AutoIncrement::None,
     .pointerMask = 0x78,
     .specs = pca9502Regs,
     .map = pca9502::Map},
    {.name = "PCA9698",
     .registers = std::uint16_t(addressSpan(pca9698Map)),
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .specs = pca9698Regs,
     .map = pca9698Map},
    {.name = "PCA9505",
     .registers = std::uint16_t(addressSpan(pca9505Map)),
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .map = pca9505Map},
    {.name = "PCA9506",
     .registers = std::uint16_t(addressSpan(pca9506Map)),
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .map = pca9506Map},
};

// Port 0's registers of a PCA9574 / PCA9575 map (`suffix` "" or "0").
template <std::size_t N>
constexpr PortRegisters flaggedPorts(const std::array<RegisterDef, N>& map,
                                     std::string_view suffix) {
    // Joins kind and suffix into one name and looks up its address, e.g. "POLARITY" and "0" give
    // "POLARITY0" on the PCA9575.
    const auto at = [&](std::string_view kind) {
        char name[16]{};
        std::size_t n = 0;
        for (const char c : kind)
            name[n++] = c;
        for (const char c : suffix)
            name[n++] = c;
        return static_cast<std::uint8_t>(registerAddress(map, std::string_view(name, n)));
    };
    return {.ports = static_cast<std::uint8_t>(countRegisters(map, "INPUT")),
            .input = at("INPUT"),
            .output = at("OUTPUT"),
            .polarity = at("POLARITY"),
            .config = at("CONFIG")};
}
constexpr PortRegisters pca9574Ports = flaggedPorts(pca9574Map, "");
constexpr PortRegisters pca9575Ports = flaggedPorts(pca9575Map, "0");
// Input and output are both IOState, so a read returns pin levels while a write sets the latch.
// IODir 1 means output, hence configOneIsInput false. With no polarity register, input() inverts
// nothing.
constexpr PortRegisters pca9502Ports{
    .input = std::uint8_t(registerAddress(pca9502::Map, "IOSTATE")),
    .output = std::uint8_t(registerAddress(pca9502::Map, "IOSTATE")),
    .config = std::uint8_t(registerAddress(pca9502::Map, "IODIR")),
    .configOneIsInput = false,
    .pinPrefix = "GPIO"};
// Bank 0's registers of a 40-bit map.
constexpr PortRegisters bankPorts(RegisterRows map) {
    // Kinds 0 to 3 are used as input, output, polarity and configuration, each at its bank-0 name
    // in fortybit::bankRegisters.
    const auto at = [&](int kind) {
        return static_cast<std::uint8_t>(registerAddress(map, fortybit::bankRegisters[kind][0]));
    };
    return {.ports = static_cast<std::uint8_t>(countRegisters(map, "IP")),
            .input = at(0),
            .output = at(1),
            .polarity = at(2),
            .config = at(3)};
}

// What each flagged expander adds to its register table.
struct FlaggedModel {
    std::string_view name;
    FlaggedExpander::Extras extras;
};
constexpr FlaggedModel flaggedModels[] = {
    {"PCA9574", {.ports = pca9574Ports, .resetCall = true}},
    {"PCA9575", {.ports = pca9575Ports, .resetCall = true}},
    {"PCA9502", {.ports = pca9502Ports}},
    {"PCA9698",
     {.ports = bankPorts(pca9698Map),
      .deviceId = Id{0x00, 0x0A, 0x40},
      .generalCallReset = true,
      .alert = true}},
    {"PCA9505", {.ports = bankPorts(pca9505Map), .generalCallReset = true}},
    {"PCA9506", {.ports = bankPorts(pca9506Map), .generalCallReset = true}},
};

// MODE exists only in the PCA9698 map; answersAlert() reads it only when the alert extra is set,
// and only the PCA9698 row sets it.
constexpr auto ModeRegister = std::uint8_t(registerAddress(pca9698Map, "MODE"));
constexpr std::uint8_t ModeSmbAlert = 0x10;

} // namespace

// ---- flagged expanders

FlaggedExpander::FlaggedExpander(const RegisterChipType& type, Extras extras)
    : RegisterChip(type), extras_(extras) {
    // Reads every pointer value once RegisterChip is built, so powerOn_ holds 256 power-on values
    // indexed by register number.
    for (unsigned i = 0; i < 256; ++i)
        powerOn_.push_back(reg(static_cast<std::uint8_t>(i)));
}

// With "IO", port, underscore and bit must follow: "IO1_5" gives index 13, and a port at or past
// ports is refused, so the PCA9574 takes only "IO0_x". With "GPIO" only a bit follows: "GPIO5"
// gives 5.
std::optional<unsigned> FlaggedExpander::pinIndex(std::string_view name) const {
    const PortRegisters& map = extras_.ports;
    const std::string_view prefix = map.pinPrefix;
    if (!name.starts_with(prefix))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    unsigned port = 0;
    if (prefix == "IO") { // "IO1_5"
        if (name.size() != 3 || name[1] != '_' || name[0] < '0' || name[0] >= '0' + map.ports)
            return std::nullopt;
        port = static_cast<unsigned>(name[0] - '0');
        name.remove_prefix(2);
    }
    if (name.size() != 1 || name[0] < '0' || name[0] > '7')
        return std::nullopt;
    return port * 8 + static_cast<unsigned>(name[0] - '0');
}

// A configuration bit equal to configOneIsInput makes the pin an input that shows the test's
// drive; otherwise the pin shows the output register. On the PCA9502 an IODir bit of 0 makes the
// pin an input.
bool FlaggedExpander::level(unsigned port, unsigned bit) const {
    const PortRegisters& map = extras_.ports;
    const bool configBit = (reg(static_cast<std::uint8_t>(map.config + port)) >> bit) & 1;
    if (configBit == map.configOneIsInput)
        return (driven_[port] >> bit) & 1;
    return (reg(static_cast<std::uint8_t>(map.output + port)) >> bit) & 1;
}

// Gathers the eight levels into a byte, then XORs in the port's polarity register where the part
// has one.
std::uint8_t FlaggedExpander::input(unsigned port) const {
    unsigned levels = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
        levels |= unsigned(level(port, bit)) << bit;
    if (extras_.ports.polarity)
        levels ^= reg(static_cast<std::uint8_t>(*extras_.ports.polarity + port));
    return static_cast<std::uint8_t>(levels);
}

// The pointer is taken before RegisterChip::read() moves it. When it named an input register, the
// stored byte is dropped and the computed levels are returned instead, e.g. PCA9698 pointer 02h
// returns input(2).
std::uint8_t FlaggedExpander::read() {
    const std::uint8_t at = pointer();
    const std::uint8_t stored = RegisterChip::read(); // moves the pointer on as the type says
    const PortRegisters& map = extras_.ports;
    if (at >= map.input && at < map.input + map.ports)
        return input(at - map.input);
    return stored;
}

// Index 13 sets or clears bit 5 of driven_[1]; an unknown name changes nothing.
bool FlaggedExpander::setPin(std::string_view name, bool high) {
    const auto index = pinIndex(name);
    if (!index)
        return false;
    const auto bit = static_cast<std::uint8_t>(1u << (*index % 8));
    std::uint8_t& port = driven_[*index / 8];
    port = static_cast<std::uint8_t>(high ? (port | bit) : (port & ~bit));
    return true;
}

std::optional<bool> FlaggedExpander::pin(std::string_view name) const {
    const auto index = pinIndex(name);
    if (!index)
        return std::nullopt;
    return level(*index / 8, *index % 8);
}

void FlaggedExpander::powerOn() {
    for (unsigned i = 0; i < 256; ++i)
        setReg(static_cast<std::uint8_t>(i), powerOn_[i]);
}

// Registers return to their power-on values, but the test-driven pins stay as they were set; a
// chip without generalCallReset keeps its state.
bool FlaggedExpander::softwareReset() {
    if (!extras_.generalCallReset)
        return false;
    powerOn();
    return true;
}

void FlaggedExpander::resetCall() {
    if (extras_.resetCall)
        powerOn();
}

bool FlaggedExpander::answersAlert() const {
    return extras_.alert && (reg(ModeRegister) & ModeSmbAlert);
}

// ---- models by name

// The rows of the register tables and of the extras meet by name.
const ChipModelTable& flaggedExpanderModels() {
    // Built on the first call; a type without a matching extras row throws here.
    static const ChipModelTable table = [] {
        ChipModelTable rows;
        for (const RegisterChipType& type : flaggedTypes) {
            const auto* model = std::ranges::find(flaggedModels, type.name, &FlaggedModel::name);
            if (model == std::end(flaggedModels))
                throw std::logic_error("no extras for flagged expander " + std::string(type.name));
            // The factory keeps references into the static arrays; each call makes a fresh chip
            // and ignores the clock.
            rows.push_back({std::string(type.name), [&type, model](Clock&) {
                                return std::unique_ptr<I2cDevice>(
                                    std::make_unique<FlaggedExpander>(type, model->extras));
                            }});
        }
        return rows;
    }();
    return table;
}
