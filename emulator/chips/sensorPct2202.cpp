/*
 * Emulates the PCT2202 by supplying the register words and hooks that WordRegisterChip declares as
 * virtual. catchUp replays due conversions lazily at the configured rate. Each conversion copies
 * measured_ into converted_ and steps the alert's fault-queue counter, in comparator or interrupt
 * mode.
 */
#include "emulator/chips/sensorPct2202.h"

#include <algorithm>

namespace {
constexpr std::uint16_t OneShot = 0x8000;
constexpr std::uint16_t Resolution = 0x6000;
constexpr std::uint16_t Polarity = 0x0400;
constexpr std::uint16_t InterruptMode = 0x0200;
constexpr std::uint16_t Shutdown = 0x0100;
constexpr std::uint16_t Alert = 0x0020;
constexpr std::uint16_t Extended = 0x0010;
constexpr std::uint16_t Writable = 0x1FD0; // F1/F0, POL, TM, SD, CR1/CR0, EM

// A threshold as sixteenths of a degree (12 significant bits).
int thresholdSixteenths(std::uint16_t word) {
    // 0x5000 gives 1280 sixteenths (80 degC); the low four bits are already 0 once a write has
    // masked them.
    return static_cast<std::int16_t>(word) >> 4;
}
} // namespace

Pct2202Chip::Pct2202Chip(Clock& clock) : clock_(clock), lastConversionUs_(clock.nowUs()) {}

std::uint64_t Pct2202Chip::conversionUs() const {
    static constexpr std::uint64_t periods[] = {4000000, 1000000, 250000, 125000};
    // CR1/CR0 (bits 7-6) index the periods; power-on 0x60A0 has 2 there, so it converts every 250
    // ms.
    return periods[(config_ >> 6) & 0x03];
}

void Pct2202Chip::writeRegister(std::uint16_t value) {
    switch (pointer_) {
    case 1: {
        const bool wasShutdown = config_ & Shutdown;
        // R1/R0 and AL come from the old word because they are read-only; OS is outside Writable,
        // so it is never stored and reads 0.
        config_ = static_cast<std::uint16_t>((config_ & (Resolution | Alert)) | (value & Writable));
        // A one-shot runs only if the chip was shut down before this write and still is after it.
        if ((value & OneShot) && (config_ & Shutdown) && wasShutdown)
            convert();
        break;
    }
    case 2:
        // Thresholds keep their 12 significant bits.
        thyst_ = value & 0xFFF0;
        break;
    case 3:
        tos_ = value & 0xFFF0;
        break;
    default: // Temp is read-only
        break;
    }
}

std::uint16_t Pct2202Chip::tempRegister() const {
    if (config_ & Extended)
        return static_cast<std::uint16_t>(std::clamp(converted_, -4096, 4095) * 8);
    return static_cast<std::uint16_t>(std::clamp(converted_, -2048, 2047) * 16);
}

std::uint16_t Pct2202Chip::registerWord() const {
    switch (pointer_) {
    case 0:
        return tempRegister();
    case 1: {
        // AL follows the alert output's level.
        const bool high = alertActive_ == bool(config_ & Polarity);
        return static_cast<std::uint16_t>((config_ & ~Alert) | (high ? Alert : 0));
    }
    case 2:
        return thyst_;
    default:
        return tos_;
    }
}

void Pct2202Chip::afterRead() {
    if (config_ & InterruptMode)
        alertActive_ = false; // reading any register ends an interrupt
}

std::optional<bool> Pct2202Chip::pin(std::string_view name) const {
    if (name != "ALERT")
        return std::nullopt;
    return alertActive_ == bool(config_ & Polarity);
}

void Pct2202Chip::setTemperatureSixteenths(int sixteenths) {
    catchUp();
    measured_ = std::clamp(sixteenths, -4096, 4095);
    // A shut-down chip keeps converted_ until a one-shot; otherwise the new value converts at once
    // and the period restarts now.
    if (!(config_ & Shutdown)) {
        lastConversionUs_ = clock_.nowUs();
        convert();
    }
}

void Pct2202Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    const std::uint64_t period = conversionUs();
    if (now < lastConversionUs_ + period)
        return;
    const std::uint64_t count = (now - lastConversionUs_) / period;
    // Only whole periods advance the phase; time in shutdown still advances it, without
    // converting.
    lastConversionUs_ += count * period;
    if (config_ & Shutdown)
        return;
    // With one temperature, conversions past the longest fault queue repeat the last.
    for (std::uint64_t i = std::min<std::uint64_t>(count, 8); i > 0; --i)
        convert();
}

void Pct2202Chip::convert() {
    ++conversions_;
    converted_ = measured_;
    // Unlike the LM75 model, a temperature exactly at Tos counts as above.
    const bool above = converted_ >= thresholdSixteenths(tos_);
    const bool atOrBelow = converted_ <= thresholdSixteenths(thyst_);
    bool event = false;
    if (config_ & InterruptMode)
        event = watchingHigh_ ? above : atOrBelow;
    else
        event = alertActive_ ? atOrBelow : above;
    static constexpr int queue[] = {1, 2, 4, 6};
    faultsInRow_ = event ? faultsInRow_ + 1 : 0;
    // F1/F0 (bits 12-11) ask for 1, 2, 4 or 6 events in a row.
    if (faultsInRow_ < queue[(config_ >> 11) & 0x03])
        return;
    faultsInRow_ = 0;
    if (config_ & InterruptMode) {
        alertActive_ = true;
        watchingHigh_ = !watchingHigh_;
    } else {
        alertActive_ = !alertActive_;
    }
}
