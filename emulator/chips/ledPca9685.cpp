/*
 * Emulates the PCA9685's 256-register file. A write's first byte sets the pointer. Each data byte
 * is stored by the rule for its register range, and advance() steps the pointer only while MODE1's
 * AI bit is set.
 */
#include "emulator/chips/ledPca9685.h"

namespace {
constexpr std::uint8_t Mode1 = 0x00;
constexpr std::uint8_t Sleep = 0x10;
constexpr std::uint8_t AutoIncrement = 0x20;
constexpr std::uint8_t FirstPair = 0x06;
constexpr std::uint8_t LastPair = 0x45;
constexpr std::uint8_t AllLedOnL = 0xFA;
constexpr std::uint8_t AllLedOffH = 0xFD;
} // namespace

void Pca9685Chip::powerOnReset() {
    // Copies the whole power-on image and clears the pointer and the pending control byte.
    regs_ = pca9685::PowerOn;
    pointer_ = 0;
    expectPointer_ = false;
}

bool Pca9685Chip::start(std::uint8_t, bool read) {
    expectPointer_ = !read;
    return true;
}

bool Pca9685Chip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = byte;
        return true;
    }
    const std::uint8_t index = pointer_;
    if (index >= FirstPair && index <= LastPair) {
        // Offsets 1 and 3 of each block of four are the high bytes. For example, 0x07 (LED0_ON_H)
        // keeps only bits 4-0.
        const bool high = (index - FirstPair) % 2 == 1;
        regs_[index] = high ? byte & 0x1F : byte;
    } else if (index >= AllLedOnL && index <= AllLedOffH) {
        const unsigned offset = index - AllLedOnL;
        const bool high = offset % 2 == 1;
        // The offset picks the same byte in every LED block. For example, 0xFC (offset 2) writes
        // 0x08, 0x0C and so on up to 0x44.
        for (unsigned led = 0; led < 16; ++led)
            regs_[FirstPair + 4 * led + offset] = high ? byte & 0x1F : byte;
    } else if (index == PreScale) {
        // While awake the byte is dropped, but the pointer still advances.
        if (regs_[Mode1] & Sleep)
            regs_[PreScale] = byte < 3 ? 3 : byte;
    } else {
        regs_[index] = byte;
    }
    advance();
    return true;
}

std::uint8_t Pca9685Chip::read() {
    const std::uint8_t value =
        pointer_ >= AllLedOnL && pointer_ <= AllLedOffH ? 0x00 : regs_[pointer_];
    advance();
    return value;
}

void Pca9685Chip::advance() {
    if (!(regs_[Mode1] & AutoIncrement))
        return;
    // 0x45 wraps to 0x00. From 0xFF the 8-bit cast also gives 0x00, and every other register steps
    // by one.
    pointer_ = pointer_ == LastPair ? 0x00 : static_cast<std::uint8_t>(pointer_ + 1);
}
