/*
 * Models the selector's three registers and the two masters' arbitration as this master sees it.
 * Bus writes store the enable mask and this master's control bits, and setOtherMaster stands in
 * for the other master. Control, status and INT are computed from both sides each time they are
 * read, and only BUSLOST and BUSINIT are kept as latches.
 */
#include "emulator/chips/sensorPca9541.h"

namespace {
constexpr std::uint8_t TestOn = 0x40;
constexpr std::uint8_t BusInit = 0x10;
constexpr std::uint8_t BusOn = 0x04;
constexpr std::uint8_t MyBus = 0x01;
constexpr std::uint8_t OwnBits = TestOn | BusInit | BusOn | MyBus;
} // namespace

bool Pca9541Chip::start(std::uint8_t, bool read) {
    expectPointer_ = !read;
    return true;
}

bool Pca9541Chip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = byte & 0x03;
        return true;
    }
    if (pointer_ == 0) {
        // Only the four mask bits are kept.
        enable_ = byte & 0x0F;
    } else if (pointer_ == 1) {
        own_ = byte & OwnBits;
        // BUSINIT latches in the status and stays set until register 2 is read, even after a later
        // write clears the control bit.
        if (own_ & BusInit)
            busInit_ = true;
    }
    return true; // the status register takes no data
}

void Pca9541Chip::setOtherMaster(std::uint8_t value) {
    const bool had = thisMasterHasBus();
    other_ = value & (TestOn | BusOn | MyBus);
    // BUSLOST latches only on the change from having the bus to not having it.
    if (had && !thisMasterHasBus())
        busLost_ = true;
}

bool Pca9541Chip::thisMasterHasBus() const {
    // Equal MYBUS bits mean this master has the bus: own 0x01 with other 0x01 does, own 0x01 with
    // other 0x00 does not.
    return ((own_ ^ other_) & MyBus) == 0;
}

bool Pca9541Chip::downstreamOn() const {
    return ((own_ ^ other_) & BusOn) != 0;
}

std::uint8_t Pca9541Chip::control() const {
    // The other master's bits stand one place above this one's.
    return static_cast<std::uint8_t>(own_ | (other_ & TestOn) << 1 | (other_ & BusOn) << 1 |
                                     (other_ & MyBus) << 1);
}

std::uint8_t Pca9541Chip::status() const {
    std::uint8_t value = 0;
    if (other_ & TestOn)
        value |= 0x80;
    if (own_ & TestOn)
        value |= 0x40;
    if (busLost_)
        value |= 0x08;
    if (downstreamOn())
        value |= 0x04;
    if (busInit_)
        value |= 0x02;
    if (intInLow_)
        value |= 0x01;
    return value;
}

std::uint8_t Pca9541Chip::registerByte() const {
    switch (pointer_) {
    case 0:
        return enable_;
    case 1:
        return control();
    case 2:
        return status();
    default:
        return 0;
    }
}

std::uint8_t Pca9541Chip::read() {
    const std::uint8_t value = registerByte();
    // Reading status clears both latches after the value has been taken.
    if (pointer_ == 2) {
        busLost_ = false;
        busInit_ = false;
    }
    return value;
}

bool Pca9541Chip::setPin(std::string_view name, bool level) {
    if (name != "INT_IN")
        return false;
    intInLow_ = !level;
    return true;
}

std::optional<bool> Pca9541Chip::pin(std::string_view name) const {
    if (name != "INT")
        return std::nullopt;
    // BUSLOST, BUSOK, BUSINIT and INTIN each with its mask bit (3 to 0).
    return (status() & 0x0F & ~enable_) == 0;
}
