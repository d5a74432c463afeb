/*
 * Emulates an LM75-family temperature sensor whose conversions are replayed lazily. Each bus start
 * and each test setter first calls catchUp, which runs the conversions that fell due on the clock
 * since lastConversionUs_. Each conversion copies the measured temperature into Temp and steps the
 * fault-queue counter that drives OS, in comparator or interrupt mode. A write takes a pointer
 * byte and then register bytes counted by byteIndex_, and a read hands out the selected register's
 * bytes by the same count.
 */
#include "emulator/chips/sensorLm75.h"

#include <algorithm>

namespace {
constexpr std::uint8_t ConfShutdown = 0x01;
constexpr std::uint8_t ConfInterruptMode = 0x02;
constexpr std::uint8_t ConfPolarityHigh = 0x04;
constexpr std::uint8_t ConfWritable = 0x1F; // bits 7-5 are reserved and read 0

// A threshold register as eighths of a degree (its 9 significant bits count half degrees).
int thresholdEighths(std::uint16_t word) {
    // Masking to the 9 significant bits makes the division exact: 0x5000 gives 20480 / 128 = 160
    // half degrees, times 4 = 640 eighths (80 degC), and 0xFF80 gives -1 x 4 = -4 (-0.5 degC).
    return static_cast<std::int16_t>(word & 0xFF80) / 128 * 4;
}
} // namespace

Lm75Chip::Lm75Chip(const TemperatureSensorChip& type, Clock& clock)
    : type_(type), clock_(clock), hasTidle_(type.has("Tidle")),
      tidle_(static_cast<std::uint8_t>(type.reset("Tidle"))), lastConversionUs_(clock.nowUs()),
      temp_(static_cast<std::uint16_t>(type.reset("Temp"))),
      conf_(static_cast<std::uint8_t>(type.reset("Conf"))),
      thyst_(static_cast<std::uint16_t>(type.reset("Thyst"))),
      tos_(static_cast<std::uint16_t>(type.reset("Tos"))) {}

std::uint64_t Lm75Chip::conversionUs() const {
    if (!hasTidle_)
        return ConversionUs;
    // A Tidle of 0 is taken as 1, so the chip still converts every 100 ms; Tidle 5 gives 500 ms.
    return std::max<std::uint64_t>(tidle_, 1) * 100000;
}

bool Lm75Chip::start(std::uint8_t, bool read) {
    // Bringing conversions up to date before any transaction lets a read see the Temp and OS of
    // the current moment.
    catchUp();
    expectPointer_ = !read;
    // Each transaction starts a 16-bit register at its most significant byte.
    byteIndex_ = 0;
    return true;
}

bool Lm75Chip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = byte & type_.pointerMask();
        return true;
    }
    const unsigned index = byteIndex_++;
    switch (pointer_) {
    case 1: {
        const bool wasShutdown = conf_ & ConfShutdown;
        conf_ = byte & ConfWritable;
        // Only entering shutdown while in interrupt mode clears a pending OS; comparator mode
        // keeps its state.
        if ((conf_ & ConfShutdown) && !wasShutdown && (conf_ & ConfInterruptMode))
            osActive_ = false;
        break;
    }
    case 2:
    case 3: {
        std::uint16_t& reg = pointer_ == 2 ? thyst_ : tos_;
        // Even bytes are the high byte; of the low byte only bit 7, the half degree, is kept, so
        // writing 0x4B then 0xFF stores 0x4B80.
        if (index % 2 == 0)
            reg = static_cast<std::uint16_t>((reg & 0x00FF) | (byte << 8));
        else
            reg = static_cast<std::uint16_t>((reg & 0xFF00) | (byte & 0x80));
        break;
    }
    case 4:
        // Conversions that fell due under the old idle time run before Tidle changes, so the new
        // period counts only from here.
        catchUp();
        tidle_ = byte;
        break;
    default: // Temp is read-only and 5 to 7 name no register: the byte is taken and dropped
        break;
    }
    return true;
}

std::uint8_t Lm75Chip::registerByte(unsigned index) const {
    switch (pointer_) {
    case 0:
        return index % 2 == 0 ? temp_ >> 8 : temp_ & 0xFF;
    case 1:
        return conf_;
    case 2:
        return index % 2 == 0 ? thyst_ >> 8 : thyst_ & 0xFF;
    case 3:
        return index % 2 == 0 ? tos_ >> 8 : tos_ & 0xFF;
    case 4:
        return tidle_;
    default:
        return 0;
    }
}

std::uint8_t Lm75Chip::read() {
    const std::uint8_t value = registerByte(byteIndex_++);
    if (conf_ & ConfInterruptMode)
        osActive_ = false; // reading any register ends an interrupt
    return value;
}

std::optional<bool> Lm75Chip::pin(std::string_view name) const {
    if (name != "OS")
        return std::nullopt;
    const bool activeHigh = conf_ & ConfPolarityHigh;
    // Gives the pin's level: with active low, an inactive OS reads high (true); with the polarity
    // bit set, an active OS reads high.
    return osActive_ == activeHigh;
}

void Lm75Chip::driftAroundRoomTemperature() {
    catchUp();
    drifting_ = true;
    driftStartUs_ = clock_.nowUs();
    measured_ = roomEighths(driftStartUs_);
    if (!(conf_ & ConfShutdown)) {
        // The period restarts at the drift start, so the first drifting Temp is taken now.
        lastConversionUs_ = driftStartUs_;
        convert();
    }
}

int Lm75Chip::roomEighths(std::uint64_t us) const {
    constexpr std::uint64_t span = RoomHighEighths - RoomLowEighths;
    // Elapsed time becomes a step count over a cycle of 2 x span, folded into a triangle. Span is
    // 20 eighths, so 15 minutes gives 900e6 x 20 / 600e6 = 30, which folds to 40 - 30 = 10, or 178
    // eighths (22.25 degC).
    const std::uint64_t step = (us - driftStartUs_) * span / RoomDriftUs % (2 * span);
    return RoomLowEighths + static_cast<int>(step <= span ? step : 2 * span - step);
}

void Lm75Chip::setTemperatureEighths(int eighths) {
    catchUp();
    drifting_ = false;
    measured_ = std::clamp(eighths, -1024, 1023);
    // The new temperature counts as converted now.
    if (!(conf_ & ConfShutdown)) {
        lastConversionUs_ = clock_.nowUs();
        convert();
    }
}

void Lm75Chip::setTempRegister(std::uint16_t word) {
    catchUp();
    temp_ = word;
}

void Lm75Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    const std::uint64_t period = conversionUs();
    if (now < lastConversionUs_ + period)
        return;
    const std::uint64_t conversions = (now - lastConversionUs_) / period;
    // Advancing by whole periods keeps the conversion phase, and the remainder carries over. Time
    // in shutdown advances the phase too, but no conversion runs.
    lastConversionUs_ += conversions * period;
    if (conf_ & ConfShutdown)
        return;
    // With one temperature, every conversion past the longest fault queue repeats the last; a
    // drifting temperature is taken at the moment of each of the last conversions.
    const std::uint64_t run = std::min<std::uint64_t>(conversions, 8);
    for (std::uint64_t i = run; i > 0; --i) {
        if (drifting_)
            measured_ = roomEighths(lastConversionUs_ - (i - 1) * period);
        convert();
    }
}

int Lm75Chip::faultQueue() const {
    static constexpr int queue[] = {1, 2, 4, 6};
    // Bits 4-3 of Conf pick the count; Conf 0x18 gives 6.
    return queue[(conf_ >> 3) & 0x03];
}

void Lm75Chip::convert() {
    // Eighths times 32 puts the 11 bits into bits 15-5: 200 eighths (25 degC) becomes 0x1900, and
    // -8 becomes 0xFF00.
    temp_ = static_cast<std::uint16_t>(measured_ * 32);
    const bool above = measured_ > thresholdEighths(tos_);
    const bool atOrBelow = measured_ <= thresholdEighths(thyst_);
    bool event = false;
    if (conf_ & ConfInterruptMode) {
        // Alternates between watching for Tos and for Thyst; a read ends the active state.
        event = watchingHigh_ ? above : atOrBelow;
    } else {
        event = osActive_ ? atOrBelow : above;
    }
    // Any conversion without the event restarts the count, so the fault queue needs that many
    // events in a row.
    faultsInRow_ = event ? faultsInRow_ + 1 : 0;
    if (faultsInRow_ < faultQueue())
        return;
    faultsInRow_ = 0;
    if (conf_ & ConfInterruptMode) {
        osActive_ = true;
        // A later read clears OS but leaves watchingHigh_ as flipped here, so after a Tos event
        // the next event is the fall to Thyst.
        watchingHigh_ = !watchingHigh_;
    } else {
        osActive_ = !osActive_;
    }
}
