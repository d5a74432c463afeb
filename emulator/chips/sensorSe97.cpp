/*
 * Se97Chip gives WordRegisterChip its register words and keeps configuration, trips, SMBus word
 * and event state in fields; the capability and IDs come from the type's reset values. catchUp
 * converts once per elapsed 125 ms unless shut down. convert() sets ACT/AAW/BAW from the measured
 * value against the trips and updates the event as EOCTL, CVO and EMD direct.
 */
#include "emulator/chips/sensorSe97.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::uint16_t Shutdown = 0x0100;
constexpr std::uint16_t CritLock = 0x0080;
constexpr std::uint16_t WindowLock = 0x0040;
constexpr std::uint16_t ClearEvent = 0x0020;
constexpr std::uint16_t EventStatus = 0x0010;
constexpr std::uint16_t CritOnly = 0x0004;
constexpr std::uint16_t InterruptMode = 0x0001;
constexpr std::uint16_t Act = 0x8000;
constexpr std::uint16_t Aaw = 0x4000;
constexpr std::uint16_t Baw = 0x2000;

// A 13-bit register value (bits 12-0) as a signed number of 1/16 degC.
int sixteenths(std::uint16_t word) {
    // Shifting left by 3 makes bit 12 the sign bit, and the arithmetic shift back sign-extends;
    // for example, 0x1FFC becomes 0xFFE0 = -32, and -32 >> 3 = -4 sixteenths.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word << 3)) >> 3;
}
} // namespace

std::span<const Se97Type> se97Types() {
    return moduleSensorChips;
}

const Se97Type* findSe97Type(std::string_view name) {
    return findChipRow(moduleSensorChips, name);
}

Se97Chip::Se97Chip(const Se97Type& type, Clock& clock)
    : type_(type), clock_(clock), lastConversionUs_(clock.nowUs()) {
    convert();
}

void Se97Chip::writeRegister(std::uint16_t value) {
    switch (pointer_) {
    case 0x01: {
        // Set lock bits stay; the hysteresis and the mode bits keep still while a lock is on.
        const std::uint16_t locks = config_ & (CritLock | WindowLock);
        // Mask 0x07CF drops bits 5 and 4; OR-ing the old locks back means a lock can be set but
        // never cleared.
        std::uint16_t next = (value & 0x07CF) | locks;
        // While locked, bits 10-8 and 3-0 keep their old values; for example, locked 0x0080
        // written 0x0109 stays 0x0080.
        if (locks)
            next = static_cast<std::uint16_t>((next & ~0x070F) | (config_ & 0x070F));
        // CEVNT works despite locks and before convert(), so a latched event reasserts at once if
        // its condition still holds.
        if (value & ClearEvent)
            event_ = false;
        config_ = next & ~ClearEvent;
        // This reconverts even while shut down.
        convert();
        break;
    }
    case 0x02:
    case 0x03:
        // Pointer 02 maps to trips_[0] (upper) and 03 to trips_[1] (lower); only bits 12-2 are
        // kept.
        if (!(config_ & WindowLock))
            trips_[pointer_ - 2] = value & 0x1FFC;
        break;
    case 0x04:
        if (!(config_ & CritLock))
            trips_[2] = value & 0x1FFC;
        break;
    case 0x22:
        // Only the bits the type's SMBus mask allows are stored.
        smbus_ = value & type_.smbusMask;
        break;
    default:
        break;
    }
}

std::uint16_t Se97Chip::temperatureRegister() const {
    // A negative measured value enters as its low 13 two's-complement bits beneath the flags.
    return static_cast<std::uint16_t>(flags_ | (measured_ & 0x1FFF));
}

std::uint16_t Se97Chip::registerWord() const {
    switch (pointer_) {
    case 0x00:
        return resetOf("CAP");
    case 0x01:
        // ESTAT is never stored, since writes mask bit 4 out; it reads event_ instead.
        return static_cast<std::uint16_t>((config_ & ~EventStatus) | (event_ ? EventStatus : 0));
    case 0x02:
    case 0x03:
    case 0x04:
        return trips_[pointer_ - 2];
    case 0x05:
        return temperatureRegister();
    case 0x06:
        return resetOf("MANID");
    case 0x07:
        return resetOf("DEVID");
    case 0x22:
        return smbus_;
    default:
        return 0;
    }
}

std::optional<bool> Se97Chip::pin(std::string_view name) const {
    if (name != "EVENT")
        return std::nullopt;
    const bool activeHigh = config_ & 0x0002;
    // The pin gives the line level: with EP clear (active low), an asserted event reads false.
    return event_ == activeHigh;
}

void Se97Chip::setTemperatureSixteenths(int value) {
    catchUp();
    // The range -4096..4095 is the 13-bit range, -256 to 255.9375 degC.
    measured_ = std::clamp(value, -4096, 4095);
    if (!(config_ & Shutdown))
        convert();
}

void Se97Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    if (now < lastConversionUs_ + ConversionUs)
        return;
    lastConversionUs_ += (now - lastConversionUs_) / ConversionUs * ConversionUs;
    if (!(config_ & Shutdown))
        convert();
}

void Se97Chip::convert() {
    const int t = measured_;
    flags_ = 0;
    // ACT trips at equality, while AAW and BAW need the trip to be strictly crossed.
    if (t >= sixteenths(trips_[2]))
        flags_ |= Act;
    if (t > sixteenths(trips_[0]))
        flags_ |= Aaw;
    if (t < sixteenths(trips_[1]))
        flags_ |= Baw;
    // The EVENT output (and ESTAT) only asserts while it is enabled.
    const bool enabled = config_ & 0x0008;
    const bool condition = enabled && ((config_ & CritOnly) ? (flags_ & Act) : (flags_ != 0));
    // In interrupt mode a true event latches until CEVNT, even if EOCTL is later cleared;
    // otherwise it follows each conversion.
    if (config_ & InterruptMode)
        event_ = event_ || condition;
    else
        event_ = condition;
}
