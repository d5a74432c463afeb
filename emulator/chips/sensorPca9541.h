#pragma once
// PCA9541 2-to-1 I2C master selector, as the master on this adapter's bus sees it. Three
// registers behind a pointer byte (low two bits): interrupt enable (0; BUSLOSTMSK 3, BUSOKMSK 2,
// BUSINITMSK 1, INTINMSK 0), control (1) and interrupt status (2, read-only). The pointer stays;
// a longer read repeats the register.
//
// Control as this master reads it: its own TESTON (6), BUSINIT (4), BUSON (2) and MYBUS (0) as it
// wrote them, and in NTESTON (7), NBUSON (3) and NMYBUS (1) the other master's TESTON, BUSON and
// MYBUS. A master has the bus while its MYBUS equals NMYBUS; the downstream bus is on while BUSON
// differs from NBUSON. A test plays the other master (setOtherMaster) and drives INT_IN.
//
// Interrupt status: NMYTEST (7) and MYTEST (6) the two TESTON bits, BUSLOST (3) latched when the
// other master takes the bus from this one, BUSOK (2) while the downstream bus is on, BUSINIT (1)
// latched when a BUSINIT was written, INTIN (0) while INT_IN is low. Reading register 2 clears the
// latched bits. INT (an output, active low) is low while an enabled status bit is set.

#include "devices/maps/MasterSelectorMaps.h"
#include "emulator/I2cDevice.h"

#include <cstdint>

// Its registers and their power-on values are selectormap::Pca9541 (devices/maps), the map the
// PCA9541 window reads.
class Pca9541Chip : public I2cDevice, public MappedRegisters {
public:
    RegisterRows registerMap() const override { return selectormap::Pca9541; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    // The other master's control bits (TESTON 6, BUSON 2, MYBUS 0 count).
    void setOtherMaster(std::uint8_t control);

    std::uint8_t interruptEnable() const { return enable_; }
    std::uint8_t control() const;
    std::uint8_t status() const;
    bool thisMasterHasBus() const;
    bool downstreamOn() const;

private:
    std::uint8_t registerByte() const;

    std::uint8_t enable_ = static_cast<std::uint8_t>(selectormap::Pca9541[0].reset);
    // This master's TESTON, BUSINIT, BUSON, MYBUS.
    std::uint8_t own_ = static_cast<std::uint8_t>(selectormap::Pca9541[1].reset);
    std::uint8_t other_ = 0; // the other master's
    bool busLost_ = false;
    bool busInit_ = false;
    bool intInLow_ = false;
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
};
