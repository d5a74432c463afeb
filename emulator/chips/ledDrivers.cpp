/*
 * Emulates the PCA963x LED drivers' registers on the I2C bus and the software reset call they
 * share. In a write transaction the first byte is a control byte that sets the register pointer
 * and the auto-increment mode. Later bytes pass through a per-register write mask, and then
 * advance() moves the pointer as that mode says. LedResetCall checks for its two-byte sequence
 * and, at STOP, walks all 128 bus addresses and resets each driver and each flagged expander.
 * addPca963x places a driver and then calls addLedResetCall, which adds the call once when a
 * device that takes it is present.
 */
#include "emulator/chips/ledDrivers.h"

#include "emulator/I2cBus.h"
#include "emulator/chips/flaggedExpanders.h"

#include <memory>

namespace {
// The drivers and the expanders that take the software reset call.
bool takesResetCall(I2cDevice* device) {
    // Every driver takes the call; an expander takes it only when its own takesResetCall() says
    // so.
    if (dynamic_cast<Pca963xChip*>(device))
        return true;
    auto* expander = dynamic_cast<FlaggedExpander*>(device);
    return expander && expander->takesResetCall();
}

constexpr std::uint8_t Mode1 = 0x00;
constexpr std::uint8_t Mode2 = 0x01;
constexpr std::uint8_t FirstPwm = 0x02;

// Bits a write changes: MODE1 keeps its read-only auto-increment bits, the address registers
// bit 0.
std::uint8_t writeMask(const Pca963xType& type, std::uint8_t index) {
    // With incrementInMode1 the mask 0x7F keeps bit 7 as the control byte set it; otherwise 0x1F
    // keeps bits 7-5.
    if (index == Mode1)
        return type.incrementInMode1 ? 0x7F : 0x1F;
    if (index == Mode2)
        return type.mode2Mask;
    // Every register from firstSubAddress() up keeps bit 0 on a write.
    if (index >= type.firstSubAddress())
        return 0xFE;
    return 0xFF;
}
} // namespace

std::span<const Pca963xType> pca963xTypes() {
    return pwmDriverChips;
}

const Pca963xType* findPca963xType(std::string_view name) {
    return findPwmDriverChip(name);
}

Pca963xChip::Pca963xChip(const Pca963xType& type) : type_(type) {
    powerOnReset();
}

std::uint8_t Pca963xChip::powerOn(std::uint8_t index) const {
    // Searches the type's rows in order; an index with no row powers on as 0.
    for (const RegisterDef& row : type_.registers)
        if (row.address == index)
            return static_cast<std::uint8_t>(row.reset);
    return 0x00;
}

void Pca963xChip::powerOnReset() {
    // Clears the whole array, so entries past registerCount() also read 0.
    regs_.fill(0);
    for (std::uint8_t index = 0; index < registerCount(); ++index)
        regs_[index] = powerOn(index);
    pointer_ = 0;
    increment_ = 0;
    expectPointer_ = false;
}

bool Pca963xChip::start(std::uint8_t, bool read) {
    // Only a write transaction takes a control byte first; a read goes on from the pointer left by
    // earlier traffic.
    expectPointer_ = !read;
    return true;
}

bool Pca963xChip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        // Example on a PCA963x: control byte 0xA5 gives index 0x05 and increment_ 0xA0. An index
        // at or past registerCount() is not acknowledged and leaves the pointer as it was.
        const std::uint8_t index = byte & (type_.incrementInMode1 ? 0x7F : 0x1F);
        if (index >= registerCount())
            return false;
        pointer_ = index;
        if (type_.incrementInMode1) {
            // Control bit 7 goes into MODE1 bit 7, and increment_ joins it with MODE1's bits 6-5.
            // When bit 7 is clear, increment_ is 0 whatever AI1 and AI0 hold.
            regs_[Mode1] = static_cast<std::uint8_t>((regs_[Mode1] & 0x7F) | (byte & 0x80));
            increment_ =
                (byte & 0x80) ? static_cast<std::uint8_t>(0x80 | (regs_[Mode1] & 0x60)) : 0;
        } else {
            // Bits 7-5 are both the mode and MODE1's bits 7-5.
            increment_ = byte & 0xE0;
            regs_[Mode1] = static_cast<std::uint8_t>((regs_[Mode1] & 0x1F) | increment_);
        }
        return true;
    }
    const std::uint8_t mask = writeMask(type_, pointer_);
    // Bits inside the mask come from the byte; the rest keep their old value.
    regs_[pointer_] = static_cast<std::uint8_t>((regs_[pointer_] & ~mask) | (byte & mask));
    advance();
    return true;
}

std::uint8_t Pca963xChip::read() {
    const std::uint8_t value = regs_[pointer_];
    advance();
    return value;
}

void Pca963xChip::advance() {
    // Example with 4 channels: lastPwm is 0x05. In mode 0xA0 a pointer at 0x05 jumps back to 0x02.
    const std::uint8_t lastPwm = static_cast<std::uint8_t>(FirstPwm + type_.channels - 1);
    const std::uint8_t groupPwm = type_.groupPwm();
    std::uint8_t first = 0;
    std::uint8_t last = static_cast<std::uint8_t>(registerCount() - 1);
    switch (increment_) {
    case 0x80:
        // Mode 0x80 keeps the full range, and the modulo below wraps the last register to 0.
        break;
    case 0xA0:
        first = FirstPwm, last = lastPwm;
        break;
    case 0xC0:
        first = groupPwm, last = static_cast<std::uint8_t>(groupPwm + 1);
        break;
    case 0xE0:
        first = FirstPwm, last = static_cast<std::uint8_t>(groupPwm + 1);
        break;
    default:
        // Any other value, 0 included, leaves the pointer where it is.
        return;
    }
    // A pointer outside the mode's range just counts up. For example, in mode 0xC0 a pointer at
    // 0x02 moves to 0x03.
    pointer_ =
        pointer_ == last ? first : static_cast<std::uint8_t>((pointer_ + 1) % registerCount());
}

bool LedResetCall::start(std::uint8_t, bool read) {
    // Each START restarts the count, so a repeated START begins the sequence again. A read is not
    // acknowledged and makes the call void.
    received_ = 0;
    void_ = read;
    return !read;
}

bool LedResetCall::write(std::uint8_t byte) {
    static constexpr std::uint8_t Sequence[] = {0xA5, 0x5A};
    // A third byte, a wrong byte or a voided call is not acknowledged, and every later byte is
    // refused until STOP.
    if (void_ || received_ >= 2 || byte != Sequence[received_]) {
        void_ = true;
        return false;
    }
    ++received_;
    return true;
}

void LedResetCall::stop() {
    // The reset runs only after exactly A5 5A. The state below is cleared at every STOP either
    // way.
    if (!void_ && received_ == 2)
        for (unsigned address = 0; address < 128; ++address) {
            I2cDevice* device = bus_.deviceAt(static_cast<std::uint8_t>(address));
            if (auto* chip = dynamic_cast<Pca963xChip*>(device))
                chip->powerOnReset();
            if (auto* expander = dynamic_cast<FlaggedExpander*>(device))
                expander->resetCall();
        }
    received_ = 0;
    void_ = false;
}

void addLedResetCall(I2cBus& bus) {
    // When any device already holds the address, nothing is added.
    if (bus.deviceAt(LedResetCall::Address))
        return;
    for (unsigned address = 0; address < 128; ++address)
        if (takesResetCall(bus.deviceAt(static_cast<std::uint8_t>(address)))) {
            bus.add(LedResetCall::Address, std::make_unique<LedResetCall>(bus));
            return;
        }
}

Pca963xChip& addPca963x(I2cBus& bus, std::uint8_t address, const Pca963xType& type) {
    Pca963xChip& chip = bus.add(address, std::make_unique<Pca963xChip>(type));
    // Runs after the chip is added, so the scan sees the new driver.
    addLedResetCall(bus);
    return chip;
}
