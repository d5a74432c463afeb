#include "emulator/chips/agileExpanders.h"

namespace {
using Kind = AgileExpander::Kind;
using Reg = AgileExpander::Register;

constexpr Reg byte8[] = {
    {0x00, Kind::Input, 0, 0x00},      {0x01, Kind::Output, 0, 0xFF},
    {0x02, Kind::Polarity, 0, 0x00},   {0x03, Kind::Config, 0, 0xFF},
    {0x40, Kind::Drive, 0, 0xFF},      {0x41, Kind::Drive, 1, 0xFF},
    {0x42, Kind::Latch, 0, 0x00},      {0x43, Kind::PullEnable, 0, 0x00},
    {0x44, Kind::PullSelect, 0, 0xFF}, {0x45, Kind::Mask, 0, 0xFF},
    {0x46, Kind::IntStatus, 0, 0x00},  {0x4F, Kind::OutputConfig, 0, 0x00},
};

constexpr Reg pair16[] = {
    {0x00, Kind::Input, 0, 0x00},        {0x01, Kind::Input, 1, 0x00},
    {0x02, Kind::Output, 0, 0xFF},       {0x03, Kind::Output, 1, 0xFF},
    {0x04, Kind::Polarity, 0, 0x00},     {0x05, Kind::Polarity, 1, 0x00},
    {0x06, Kind::Config, 0, 0xFF},       {0x07, Kind::Config, 1, 0xFF},
    {0x40, Kind::Drive, 0, 0xFF},        {0x41, Kind::Drive, 1, 0xFF},
    {0x42, Kind::Drive, 2, 0xFF},        {0x43, Kind::Drive, 3, 0xFF},
    {0x44, Kind::Latch, 0, 0x00},        {0x45, Kind::Latch, 1, 0x00},
    {0x46, Kind::PullEnable, 0, 0x00},   {0x47, Kind::PullEnable, 1, 0x00},
    {0x48, Kind::PullSelect, 0, 0xFF},   {0x49, Kind::PullSelect, 1, 0xFF},
    {0x4A, Kind::Mask, 0, 0xFF},         {0x4B, Kind::Mask, 1, 0xFF},
    {0x4C, Kind::IntStatus, 0, 0x00},    {0x4D, Kind::IntStatus, 1, 0x00},
    {0x4F, Kind::OutputConfig, 0, 0x00},
};

constexpr Reg flat24[] = {
    {0x00, Kind::Input, 0, 0x00},
    {0x01, Kind::Input, 1, 0x00},
    {0x02, Kind::Input, 2, 0x00},
    {0x04, Kind::Output, 0, 0xFF},
    {0x05, Kind::Output, 1, 0xFF},
    {0x06, Kind::Output, 2, 0xFF},
    {0x08, Kind::Polarity, 0, 0x00},
    {0x09, Kind::Polarity, 1, 0x00},
    {0x0A, Kind::Polarity, 2, 0x00},
    {0x0C, Kind::Config, 0, 0xFF},
    {0x0D, Kind::Config, 1, 0xFF},
    {0x0E, Kind::Config, 2, 0xFF},
    {0x40, Kind::Drive, 0, 0xFF},
    {0x41, Kind::Drive, 1, 0xFF},
    {0x42, Kind::Drive, 2, 0xFF},
    {0x43, Kind::Drive, 3, 0xFF},
    {0x44, Kind::Drive, 4, 0xFF},
    {0x45, Kind::Drive, 5, 0xFF},
    {0x48, Kind::Latch, 0, 0x00},
    {0x49, Kind::Latch, 1, 0x00},
    {0x4A, Kind::Latch, 2, 0x00},
    {0x4C, Kind::PullEnable, 0, 0x00},
    {0x4D, Kind::PullEnable, 1, 0x00},
    {0x4E, Kind::PullEnable, 2, 0x00},
    {0x50, Kind::PullSelect, 0, 0xFF},
    {0x51, Kind::PullSelect, 1, 0xFF},
    {0x52, Kind::PullSelect, 2, 0xFF},
    {0x54, Kind::Mask, 0, 0xFF},
    {0x55, Kind::Mask, 1, 0xFF},
    {0x56, Kind::Mask, 2, 0xFF},
    {0x58, Kind::IntStatus, 0, 0x00},
    {0x59, Kind::IntStatus, 1, 0x00},
    {0x5A, Kind::IntStatus, 2, 0x00},
    {0x5C, Kind::OutputConfig, 0, 0x00},
    {0x60, Kind::IntEdge, 0, 0x00},
    {0x61, Kind::IntEdge, 1, 0x00},
    {0x62, Kind::IntEdge, 2, 0x00},
    {0x63, Kind::IntEdge, 3, 0x00},
    {0x64, Kind::IntEdge, 4, 0x00},
    {0x65, Kind::IntEdge, 5, 0x00},
    {0x68, Kind::IntClear, 0, 0x00},
    {0x69, Kind::IntClear, 1, 0x00},
    {0x6A, Kind::IntClear, 2, 0x00},
    {0x6C, Kind::InputStatus, 0, 0x00},
    {0x6D, Kind::InputStatus, 1, 0x00},
    {0x6E, Kind::InputStatus, 2, 0x00},
    {0x70, Kind::PinOutputConfig, 0, 0x00},
    {0x71, Kind::PinOutputConfig, 1, 0x00},
    {0x72, Kind::PinOutputConfig, 2, 0x00},
    {0x74, Kind::DebounceEnable, 0, 0x00},
    {0x75, Kind::DebounceEnable, 1, 0x00},
    {0x76, Kind::DebounceCount, 0, 0x00},
};

using Id = std::array<std::uint8_t, 3>;
constexpr AgileExpanderType types[] = {
    {.name = "PCAL6408A"},
    {.name = "PCAL9538"},
    {.name = "PCAL9554"},
    {.name = "PCAL6416A", .layout = AgileLayout::Pair16},
    {.name = "PCAL9535A", .layout = AgileLayout::Pair16},
    {.name = "PCAL9539A", .layout = AgileLayout::Pair16},
    {.name = "PCAL9555A", .layout = AgileLayout::Pair16},
    {.name = "PCAL6524", .layout = AgileLayout::Flat24, .deviceId = Id{0x00, 0x08, 0x61}},
};

constexpr std::uint8_t AutoIncrementFlag = 0x80;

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

const ChipModelTable& agileExpanderModels() {
    static const ChipModelTable table = modelsOf<AgileExpander>(agileExpanderTypes());
    return table;
}

AgileExpander::AgileExpander(const AgileExpanderType& type) : type_(type) {
    switch (type.layout) {
    case AgileLayout::Byte8:
        map_ = byte8;
        break;
    case AgileLayout::Pair16:
        map_ = pair16;
        break;
    case AgileLayout::Flat24:
        map_ = flat24;
        break;
    }
    reset();
}

int AgileExpander::ports() const {
    return type_.layout == AgileLayout::Byte8 ? 1 : type_.layout == AgileLayout::Pair16 ? 2 : 3;
}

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

std::uint8_t AgileExpander::value(Kind kind, int port) const {
    const Register* r = ofKind(kind, port);
    return r ? regs_[r->index] : 0;
}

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

bool AgileExpander::start(std::uint8_t, bool read) {
    expectCommand_ = !read;
    return true;
}

bool AgileExpander::write(std::uint8_t byte) {
    if (expectCommand_) {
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
        const auto before = std::array<std::uint8_t, 3>{levels(0), levels(1), levels(2)};
        if (r->kind == Kind::IntClear) {
            const Register* status = ofKind(Kind::IntStatus, r->port);
            regs_[status->index] &= static_cast<std::uint8_t>(~byte);
        } else {
            regs_[pointer_] = byte;
        }
        pinsChanged(before);
    }
    advance();
    return true;
}

std::uint8_t AgileExpander::read() {
    const Register* r = find(pointer_);
    std::uint8_t out = 0;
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
