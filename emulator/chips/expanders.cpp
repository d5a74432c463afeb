/*
 * Builds the four-register and quasi-bidirectional expander types and their shared model table,
 * emulates both kinds of expander, and answers the general call and Device ID reserved addresses.
 * Pin names are parsed here into bit indexes of the 16-bit driven word that ExpanderPins keeps;
 * each chip combines that word with its own registers or latch to give pin levels. The two
 * reserved-address responders reach the other chips only through the bus, visiting each device
 * that is a ReservedAddressTarget.
 */
#include "emulator/chips/expanders.h"

#include <charconv>
#include <string>
#include <utility>

namespace {
// Reset values come from the port-0 rows of the map; the constructor gives them to every port.
constexpr FourRegisterExpanderType typeOf(const FourRegisterChip& chip) {
    return {.name = chip.name,
            .ports = chip.ports(),
            .pinMask = chip.pinMask,
            .outputReset = chip.reset("OUTPUT0"),
            .polarityReset = chip.reset("POLARITY0"),
            .configReset = chip.reset("CONFIG0"),
            .registers = chip.registers};
}

template <std::size_t... Row> constexpr auto typesOf(std::index_sequence<Row...>) {
    return std::array<FourRegisterExpanderType, sizeof...(Row)>{typeOf(fourRegisterChips[Row])...};
}

// One type a row of the windows' table.
constexpr auto fourRegisterTypes =
    typesOf(std::make_index_sequence<std::size(fourRegisterChips)>{});

using Id = std::array<std::uint8_t, 3>;
// Only rows with softwareReset set take the general call reset, and only rows with a deviceId
// answer the Device ID read.
constexpr QuasiExpanderType quasiTypes[] = {
    {.name = "PCF8574"},
    {.name = "PCF8574A"},
    {.name = "PCA8574"},
    {.name = "PCA8574A"},
    {.name = "PCA9670", .softwareReset = true, .deviceId = Id{0x00, 0x08, 0x00}},
    {.name = "PCA9672", .softwareReset = true, .deviceId = Id{0x00, 0x08, 0x08}},
    {.name = "PCA9674", .softwareReset = true, .deviceId = Id{0x00, 0x02, 0x00}},
    {.name = "PCA9674A", .softwareReset = true, .deviceId = Id{0x00, 0x02, 0x08}},
    {.name = "PCF8575", .ports = 2},
    {.name = "PCA8575", .ports = 2},
    {.name = "PCA9671", .ports = 2, .softwareReset = true, .deviceId = Id{0x00, 0x08, 0x20}},
    {.name = "PCA9673", .ports = 2, .softwareReset = true, .deviceId = Id{0x00, 0x02, 0x40}},
    {.name = "PCA9675", .ports = 2, .softwareReset = true, .deviceId = Id{0x00, 0x02, 0x60}},
};

constexpr std::uint8_t SoftwareResetByte = 0x06;
constexpr std::uint8_t GeneralCallAddress = 0x00;
constexpr std::uint8_t DeviceIdAddress = 0x7C; // F8h / F9h

// "IO5" on a one-port part, "IO1_5" on a two-port part: the pin's index (port 1 from 8 on).
std::optional<unsigned> ioPin(std::string_view name, unsigned ports, std::uint8_t pinMask) {
    if (!name.starts_with("IO"))
        return std::nullopt;
    name.remove_prefix(2);
    unsigned port = 0;
    if (ports == 2) {
        if (name.size() != 3 || name[1] != '_' || (name[0] != '0' && name[0] != '1'))
            return std::nullopt;
        port = static_cast<unsigned>(name[0] - '0');
        name.remove_prefix(2);
    }
    if (name.size() != 1 || name[0] < '0' || name[0] > '7')
        return std::nullopt;
    const unsigned bit = static_cast<unsigned>(name[0] - '0');
    // A bit outside pinMask names no pin: with mask 0x0F, "IO5" is rejected.
    if (((pinMask >> bit) & 1) == 0)
        return std::nullopt;
    return port * 8 + bit;
}

// "P12": a port pin by its number, 0 to 8 * ports - 1.
std::optional<unsigned> portPin(std::string_view name, unsigned ports) {
    if (!name.starts_with("P") || name.size() < 2)
        return std::nullopt;
    unsigned index = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), index);
    // The whole rest of the name must be the number: "P1x" and "P" fail, and with two ports "P15"
    // is the last pin and "P16" fails.
    if (ec != std::errc() || end != name.data() + name.size() || index >= 8 * ports)
        return std::nullopt;
    return index;
}

template <class Visit> void forEachTarget(const I2cBus& bus, Visit visit) {
    const I2cDevice* last = nullptr;
    for (unsigned a = 0; a < 128; ++a) {
        I2cDevice* chip = bus.deviceAt(static_cast<std::uint8_t>(a));
        // A chip is compared only with the one found just before, so a chip filling a run of
        // addresses is visited once, at its lowest; chips that are no ReservedAddressTarget are
        // skipped.
        if (!chip || chip == last)
            continue;
        last = chip;
        if (auto* target = dynamic_cast<ReservedAddressTarget*>(chip))
            visit(static_cast<std::uint8_t>(a), *target);
    }
}
} // namespace

std::span<const FourRegisterExpanderType> fourRegisterExpanderTypes() {
    return fourRegisterTypes;
}
std::span<const QuasiExpanderType> quasiExpanderTypes() {
    return quasiTypes;
}

// Built once, on the first call; the four-register rows come before the quasi rows.
const ChipModelTable& expanderModels() {
    static const ChipModelTable table = [] {
        ChipModelTable rows;
        addModels<FourRegisterExpander>(rows, fourRegisterExpanderTypes());
        addModels<QuasiExpander>(rows, quasiExpanderTypes());
        return rows;
    }();
    return table;
}

// ---- pins

bool ExpanderPins::setPin(std::string_view name, bool level) {
    const auto index = pinIndex(name);
    if (!index)
        return false;
    // Pin 13 sets bit 13 of driven_; nothing else is updated, and the chip shows the level when
    // next read.
    const auto bit = static_cast<std::uint16_t>(1u << *index);
    driven_ = static_cast<std::uint16_t>(level ? (driven_ | bit) : (driven_ & ~bit));
    return true;
}

std::optional<bool> ExpanderPins::pin(std::string_view name) const {
    const auto index = pinIndex(name);
    if (!index)
        return std::nullopt;
    return pinLevel(*index);
}

// ---- four-register expanders

namespace {
// Register index is kind * ports + port: on a two-port chip configuration of port 1 is 3 * 2 + 1 =
// 07h, on a one-port chip configuration is 03h.
enum Kind : unsigned { Input = 0, Output = 1, Polarity = 2, Config = 3 };
}

// The input registers are left 0, since reg() computes them from the pins.
FourRegisterExpander::FourRegisterExpander(const FourRegisterExpanderType& type) : type_(type) {
    for (unsigned port = 0; port < type.ports; ++port) {
        regs_[Output * type.ports + port] = type.outputReset;
        regs_[Polarity * type.ports + port] = type.polarityReset;
        regs_[Config * type.ports + port] = type.configReset;
    }
}

bool FourRegisterExpander::start(std::uint8_t, bool read) {
    expectCommand_ = !read;
    return true;
}

bool FourRegisterExpander::write(std::uint8_t byte) {
    if (expectCommand_) {
        // A command byte at or above registers() is not acknowledged and leaves the pointer where
        // it was.
        if (byte >= registers())
            return false;
        pointer_ = byte;
        expectCommand_ = false;
        return true;
    }
    if (pointer_ >= type_.ports) // the input registers ignore writes
        regs_[pointer_] = byte;
    advance();
    return true;
}

std::uint8_t FourRegisterExpander::read() {
    const std::uint8_t value = reg(pointer_);
    advance();
    return value;
}

// Two-port parts flip bit 0, so a transfer from 06h goes 06h, 07h, 06h; one-port parts repeat one
// register.
void FourRegisterExpander::advance() {
    if (type_.ports == 2)
        pointer_ ^= 1;
}

bool FourRegisterExpander::pinLevel(unsigned index) const {
    const unsigned port = index / 8;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (index % 8));
    if (regs_[Config * type_.ports + port] & bit)
        return driven(index);
    return (regs_[Output * type_.ports + port] & bit) != 0;
}

std::uint8_t FourRegisterExpander::reg(std::uint8_t index) const {
    if (index >= type_.ports)
        return regs_[index];
    const unsigned port = index;
    std::uint8_t levels = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
        if (pinLevel(port * 8 + bit))
            levels |= static_cast<std::uint8_t>(1u << bit);
    const std::uint8_t value = levels ^ regs_[Polarity * type_.ports + port];
    // Bits outside pinMask read 1: mask 0x0F and value 0x05 read 0xF5.
    return static_cast<std::uint8_t>((value & type_.pinMask) | ~type_.pinMask);
}

std::optional<unsigned> FourRegisterExpander::pinIndex(std::string_view name) const {
    return ioPin(name, type_.ports, type_.pinMask);
}

// ---- quasi-bidirectional expanders

QuasiExpander::QuasiExpander(const QuasiExpanderType& type) : type_(type) {}

bool QuasiExpander::start(std::uint8_t, bool) {
    // Every transfer, read or write, begins at port 0.
    port_ = 0;
    return true;
}

bool QuasiExpander::write(std::uint8_t byte) {
    const unsigned shift = 8 * port_;
    // Each written byte replaces one port's eight latch bits, alternating on two-port parts: the
    // first byte sets P0 to P7, the second P8 to P15.
    latch_ = static_cast<std::uint16_t>((latch_ & ~(0xFFu << shift)) | (unsigned(byte) << shift));
    port_ = (port_ + 1) % type_.ports;
    return true;
}

std::uint8_t QuasiExpander::read() {
    // A pin reads high only when both its latch bit and its driven level are high, so a latch
    // written 0 reads 0 whatever a test drives.
    const auto value = static_cast<std::uint8_t>(((latch_ & drivenPins()) >> (8 * port_)) & 0xFF);
    port_ = (port_ + 1) % type_.ports;
    return value;
}

std::optional<unsigned> QuasiExpander::pinIndex(std::string_view name) const {
    return portPin(name, type_.ports);
}

bool QuasiExpander::softwareReset() {
    if (!type_.softwareReset)
        return false;
    latch_ = 0xFFFF;
    return true;
}

// ---- the reserved addresses

bool GeneralCallResponder::start(std::uint8_t, bool read) {
    return !read;
}

bool GeneralCallResponder::write(std::uint8_t byte) {
    // Every byte is acknowledged; only 06h resets, and it reaches each target, whose softwareReset
    // decides whether it takes it.
    if (byte == SoftwareResetByte)
        forEachTarget(bus_,
                      [](std::uint8_t, ReservedAddressTarget& chip) { chip.softwareReset(); });
    return true;
}

std::optional<std::array<std::uint8_t, 3>> DeviceIdResponder::idOf(std::uint8_t address7) const {
    auto* chip = dynamic_cast<ReservedAddressTarget*>(bus_.deviceAt(address7));
    return chip ? chip->deviceId() : std::nullopt;
}

bool DeviceIdResponder::start(std::uint8_t, bool read) {
    if (read) {
        // Only a repeated START after the chip was named reads its ID.
        next_ = 0;
        return selected_.has_value();
    }
    // A write start forgets the last named chip and waits for one address byte; it is acknowledged
    // only if some chip on the bus has an ID.
    selected_.reset();
    expectAddress_ = true;
    bool any = false;
    forEachTarget(bus_, [&any](std::uint8_t, ReservedAddressTarget& chip) {
        any = any || chip.deviceId().has_value();
    });
    return any;
}

bool DeviceIdResponder::write(std::uint8_t byte) {
    if (!expectAddress_)
        return false;
    expectAddress_ = false;
    // The byte carries the chip's 8-bit address with the R/W bit, so shifting right gives the
    // 7-bit one: 40h names the chip at 20h. A second byte is not acknowledged.
    selected_ = idOf(byte >> 1);
    return selected_.has_value();
}

std::uint8_t DeviceIdResponder::read() {
    if (!selected_)
        return 0xFF;
    const std::uint8_t value = (*selected_)[next_];
    // The three ID bytes repeat while the master keeps reading.
    next_ = (next_ + 1) % 3;
    return value;
}

void addReservedAddressResponders(I2cBus& bus) {
    // Each responder is added only where its address is still free.
    if (!bus.deviceAt(GeneralCallAddress))
        bus.add(GeneralCallAddress, std::make_unique<GeneralCallResponder>(bus));
    if (!bus.deviceAt(DeviceIdAddress))
        bus.add(DeviceIdAddress, std::make_unique<DeviceIdResponder>(bus));
}
