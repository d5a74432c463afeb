/*
 * Builds the Agile expander types at compile time from the register tables and runs each chip's
 * registers over I2C. The constructor turns every map row into a Register whose kind and port come
 * from the row's name, and reset() then loads the reset values. write() takes a command byte into
 * pointer_ and then stores data bytes; read() returns reg(); both call advance() to move the
 * pointer by the layout's rule. Anything that can move a pin's level, setPin or a register write,
 * first takes a snapshot of the levels and hands it to pinsChanged(), which sets latches and
 * interrupt status from the difference.
 */
#include "emulator/chips/agileExpanders.h"

#include <utility>

namespace {
using Kind = AgileExpander::Kind;
using Reg = AgileExpander::Register;

// One port gives the 8-bit layout, two the paired 16-bit layout, and any other count the flat
// 24-bit one.
constexpr AgileLayout layoutOf(const AgileExpanderChip& chip) {
    return chip.ports() == 1   ? AgileLayout::Byte8
           : chip.ports() == 2 ? AgileLayout::Pair16
                               : AgileLayout::Flat24;
}

// Expands to one AgileExpanderType per table row, so the types have the same order and count as
// the table.
template <std::size_t... Row> constexpr auto typesOf(std::index_sequence<Row...>) {
    return std::array<AgileExpanderType, sizeof...(Row)>{
        AgileExpanderType{.name = agileExpanderChips[Row].name,
                          .layout = layoutOf(agileExpanderChips[Row]),
                          .deviceId = agileExpanderChips[Row].deviceId,
                          .registers = agileExpanderChips[Row].registers}...};
}

// One type a row of the windows' table.
constexpr auto types = typesOf(std::make_index_sequence<std::size(agileExpanderChips)>{});

// The kinds by the names of the map's rows (the name's number is the port).
struct KindName {
    std::string_view name;
    Kind kind;
};
constexpr KindName kindNames[] = {
    {"INPUT", Kind::Input},
    {"OUTPUT", Kind::Output},
    {"POLARITY", Kind::Polarity},
    {"CONFIG", Kind::Config},
    {"DRIVE", Kind::Drive},
    {"LATCH", Kind::Latch},
    {"PULLEN", Kind::PullEnable},
    {"PULLSEL", Kind::PullSelect},
    {"INTMASK", Kind::Mask},
    {"INTSTAT", Kind::IntStatus},
    {"OUTCONF", Kind::OutputConfig},
    {"INTEDGE", Kind::IntEdge},
    {"INTCLR", Kind::IntClear},
    {"INSTAT", Kind::InputStatus},
    {"PINCONF", Kind::PinOutputConfig},
    {"DEBEN", Kind::DebounceEnable},
    {"DEBCOUNT", Kind::DebounceCount},
};

// Length of the name without its trailing decimal digits: "INTEDGE3" gives 7, and a name with no
// digits gives its whole length.
constexpr std::size_t kindLength(std::string_view name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    return digits;
}

// Checked at compile time: every row's name, stripped of its digits, must equal a kindNames entry
// exactly, so registerOf finds a kind for each row.
constexpr bool everyKindKnown() {
    for (const AgileExpanderChip& chip : agileExpanderChips)
        for (const RegisterDef& row : chip.registers) {
            bool known = false;
            for (const KindName& entry : kindNames)
                known = known || entry.name == row.name.substr(0, kindLength(row.name));
            if (!known)
                return false;
        }
    return true;
}
static_assert(everyKindKnown(), "a register of the Agile maps names no kind of register");

// The digits after the kind become the port: "LATCH2" gives kind Latch, port 2. The reset value is
// narrowed to one byte.
Reg registerOf(const RegisterDef& row) {
    const std::size_t digits = kindLength(row.name);
    const std::string_view kind = row.name.substr(0, digits);
    int port = 0;
    for (const char c : row.name.substr(digits))
        port = port * 10 + (c - '0');
    for (const KindName& entry : kindNames)
        if (entry.name == kind)
            return {row.address, entry.kind, static_cast<std::uint8_t>(port),
                    static_cast<std::uint8_t>(row.reset)};
    return {row.address, Kind::Output, 0, 0}; // never: every name is checked above
}

constexpr std::uint8_t AutoIncrementFlag = 0x80;

// Registers whose bits come from the pins or from interrupts; write() acknowledges a data byte to
// them but stores nothing.
bool readOnly(Kind kind) {
    return kind == Kind::Input || kind == Kind::IntStatus || kind == Kind::InputStatus;
}

std::uint8_t bit(int index) {
    return static_cast<std::uint8_t>(1u << index);
}
} // namespace

std::span<const AgileExpanderType> agileExpanderTypes() {
    return types;
}

// Built once, on the first call, from the types above.
const ChipModelTable& agileExpanderModels() {
    static const ChipModelTable table = modelsOf<AgileExpander>(agileExpanderTypes());
    return table;
}

// map_ keeps the rows in table order, which is the order the Flat24 auto-increment walks.
AgileExpander::AgileExpander(const AgileExpanderType& type) : type_(type) {
    for (const RegisterDef& row : type.registers)
        map_.push_back(registerOf(row));
    reset();
}

int AgileExpander::ports() const {
    return type_.layout == AgileLayout::Byte8 ? 1 : type_.layout == AgileLayout::Pair16 ? 2 : 3;
}

// Indexes outside the map stay 0. driven_ is not touched, so the levels a test drives survive a
// reset.
void AgileExpander::reset() {
    regs_.fill(0);
    for (const Register& r : map_)
        regs_[r.index] = r.reset;
    latched_.fill(0);
    held_.fill(0);
    pointer_ = 0;
    increment_ = false;
}

bool AgileExpander::softwareReset() {
    if (!type_.deviceId) // only the 24-bit part takes the general call
        return false;
    reset();
    return true;
}

const AgileExpander::Register* AgileExpander::find(std::uint8_t index) const {
    for (const Register& r : map_)
        if (r.index == index)
            return &r;
    return nullptr;
}

const AgileExpander::Register* AgileExpander::ofKind(Kind kind, int port) const {
    for (const Register& r : map_)
        if (r.kind == kind && r.port == port)
            return &r;
    return nullptr;
}

// 0 when the chip has no register of this kind for the port, so a missing latch, mask or edge
// register acts as all bits clear.
std::uint8_t AgileExpander::value(Kind kind, int port) const {
    const Register* r = ofKind(kind, port);
    return r ? regs_[r->index] : 0;
}

// Configuration bit 1 makes the pin an input, which shows its bit of driven_; bit 0 shows the
// output register. Pin 13 is port 1, bit 5.
bool AgileExpander::level(int pin) const {
    const int port = pin / 8;
    if (value(Kind::Config, port) & bit(pin % 8))
        return (driven_ >> pin) & 1;
    return (value(Kind::Output, port) & bit(pin % 8)) != 0;
}

std::uint8_t AgileExpander::levels(int port) const {
    std::uint8_t out = 0;
    for (int b = 0; b < 8; ++b)
        if (level(port * 8 + b))
            out |= bit(b);
    return out;
}

// Held input bits show their latched level instead of the present one, then polarity inverts the
// result: present 0x0F, held 0x01, latched 0x00 and polarity 0x10 give shown 0x0E and a read of
// 0x1E.
std::uint8_t AgileExpander::reg(std::uint8_t index) const {
    const Register* r = find(index);
    if (!r)
        return 0;
    const int port = r->port;
    switch (r->kind) {
    case Kind::Input:
    case Kind::InputStatus: {
        const std::uint8_t now = levels(port);
        const std::uint8_t shown =
            static_cast<std::uint8_t>((now & ~held_[port]) | (latched_[port] & held_[port]));
        return static_cast<std::uint8_t>(shown ^ value(Kind::Polarity, port));
    }
    default:
        return regs_[index];
    }
}

// A write transfer begins with a command byte that sets the pointer; a read transfer reads from
// wherever the pointer was left.
bool AgileExpander::start(std::uint8_t, bool read) {
    expectCommand_ = !read;
    return true;
}

bool AgileExpander::write(std::uint8_t byte) {
    if (expectCommand_) {
        // Only the 24-bit layout strips bit 7; on the others the whole byte must be a register
        // index of the map, or the byte is not acknowledged.
        const bool flagged = type_.layout == AgileLayout::Flat24;
        const std::uint8_t index = flagged ? byte & ~AutoIncrementFlag : byte;
        if (!find(index))
            return false;
        pointer_ = index;
        increment_ = flagged && (byte & AutoIncrementFlag);
        expectCommand_ = false;
        return true;
    }
    const Register* r = find(pointer_);
    if (r && !readOnly(r->kind)) {
        // Levels of all three ports are taken before the store, since a configuration or output
        // write can move pin levels and pinsChanged compares against this snapshot.
        const auto before = std::array<std::uint8_t, 3>{levels(0), levels(1), levels(2)};
        // A 1 written to an interrupt clear register clears that bit of the port's interrupt
        // status; the clear register itself keeps nothing.
        if (r->kind == Kind::IntClear) {
            const Register* status = ofKind(Kind::IntStatus, r->port);
            regs_[status->index] &= static_cast<std::uint8_t>(~byte);
        } else {
            regs_[pointer_] = byte;
        }
        pinsChanged(before);
    }
    // The pointer moves on even when the write was ignored.
    advance();
    return true;
}

std::uint8_t AgileExpander::read() {
    const Register* r = find(pointer_);
    std::uint8_t out = 0;
    // Interrupt clear registers read 00h; the pointer still advances.
    if (r && r->kind != Kind::IntClear) {
        out = reg(pointer_);
        if (r->kind == Kind::Input) {
            // Reading the port's input register releases its latched inputs and its interrupt.
            held_[r->port] = 0;
            if (const Register* status = ofKind(Kind::IntStatus, r->port))
                regs_[status->index] = 0;
        }
    }
    advance();
    return out;
}

// Pair16 flips bit 0, so reads from 02h go 02h, 03h, 02h; 4Fh has no partner and stays. Flat24
// moves only with the auto-increment flag, to the next row of map_, wrapping from the last row to
// the first.
void AgileExpander::advance() {
    switch (type_.layout) {
    case AgileLayout::Byte8:
        return;
    case AgileLayout::Pair16:
        if (pointer_ != 0x4F)
            pointer_ ^= 1;
        return;
    case AgileLayout::Flat24:
        if (!increment_)
            return;
        for (std::size_t i = 0; i < map_.size(); ++i)
            if (map_[i].index == pointer_) {
                pointer_ = map_[(i + 1) % map_.size()].index;
                return;
            }
        return;
    }
}

// Only input pins whose level differs from the snapshot count. A latch-enabled pin holding nothing
// yet keeps the new level whatever its mask and edge; one already holding keeps its first level.
// Status is set only where the mask bit is 0.
void AgileExpander::pinsChanged(std::array<std::uint8_t, 3> before) {
    for (int port = 0; port < ports(); ++port) {
        const std::uint8_t now = levels(port);
        const std::uint8_t inputs = value(Kind::Config, port);
        for (int b = 0; b < 8; ++b) {
            const std::uint8_t m = bit(b);
            if (!(inputs & m) || ((before[port] ^ now) & m) == 0)
                continue;
            bool raises = true;
            if (type_.layout == AgileLayout::Flat24) {
                // Two bits a pin, four pins a register: level (any change), rising, falling, any.
                const int pin = port * 8 + b;
                // Edge register pin / 4 holds the pin's two bits at 2 * (pin % 4): pin 10 uses
                // bits 5:4 of edge register 2. Code 1 raises only on a rise, 2 only on a fall.
                const std::uint8_t edge = (value(Kind::IntEdge, pin / 4) >> (2 * (pin % 4))) & 0x03;
                const bool rising = (now & m) != 0;
                raises = edge == 0 || edge == 3 || (edge == 1) == rising;
            }
            if ((value(Kind::Latch, port) & m) && !(held_[port] & m)) {
                held_[port] |= m;
                latched_[port] = static_cast<std::uint8_t>((latched_[port] & ~m) | (now & m));
            }
            if (raises && !(value(Kind::Mask, port) & m))
                if (const Register* status = ofKind(Kind::IntStatus, port))
                    regs_[status->index] |= m;
        }
    }
}

// "IO1_5" on a multi-port part is port 1, bit 5, pin 13; the port digit must be below ports(), and
// the 8-bit parts take no port digit.
std::optional<int> AgileExpander::pinIndex(std::string_view name) const {
    if (!name.starts_with("IO"))
        return std::nullopt;
    name.remove_prefix(2);
    int port = 0;
    if (ports() > 1) {
        if (name.size() != 3 || name[1] != '_' || name[0] < '0' || name[0] >= '0' + ports())
            return std::nullopt;
        port = name[0] - '0';
        name.remove_prefix(2);
    }
    if (name.size() != 1 || name[0] < '0' || name[0] > '7')
        return std::nullopt;
    return port * 8 + (name[0] - '0');
}

bool AgileExpander::setPin(std::string_view name, bool levelNow) {
    const auto pin = pinIndex(name);
    if (!pin)
        return false;
    const auto before = std::array<std::uint8_t, 3>{levels(0), levels(1), levels(2)};
    // driven_ changes even for an output pin; its level stays the output register's, so
    // pinsChanged sees no input change until the pin is made an input.
    driven_ = levelNow ? (driven_ | (1u << *pin)) : (driven_ & ~(1u << *pin));
    pinsChanged(before);
    return true;
}

std::optional<bool> AgileExpander::pin(std::string_view name) const {
    const auto index = pinIndex(name);
    if (!index)
        return std::nullopt;
    return level(*index);
}
