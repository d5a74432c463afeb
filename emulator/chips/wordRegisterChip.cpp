/*
 * WordRegisterChip turns byte traffic into 16-bit register operations, resetting byteIndex_ at
 * each START so the high and low bytes stay paired.
 */
#include "emulator/chips/wordRegisterChip.h"

bool WordRegisterChip::start(std::uint8_t, bool read) {
    catchUp();
    expectPointer_ = !read;
    byteIndex_ = 0;
    return true;
}

bool WordRegisterChip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = pointerOf(byte);
        return true;
    }
    // An odd trailing byte stays in high_ and is never written.
    if (byteIndex_++ % 2 == 0)
        high_ = byte;
    else
        writeRegister(static_cast<std::uint16_t>(high_ << 8 | byte));
    return true;
}

std::uint8_t WordRegisterChip::read() {
    const std::uint16_t value = registerWord();
    const unsigned index = byteIndex_++;
    afterRead();
    return index % 2 == 0 ? value >> 8 : value & 0xFF;
}
