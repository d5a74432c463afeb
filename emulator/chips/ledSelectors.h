#pragma once
// LED dimmers (PCA9530, PCA9531, PCA9532, PCA9533) and LED blinkers (PCA9550, PCA9551, PCA9552,
// PCA9553): input register(s), two blink channels of prescaler and PWM register, and one LED
// selector per four LEDs giving each LED a 2-bit code.
//
// Registers from 0: INPUT (INPUT0, INPUT1 on the 16-LED chips, read-only), PSC0, PWM0, PSC1,
// PWM1, LS0 up, with the power-on values of the windows' table (ledSelectorMaps in
// devices/maps/LedSelectorMaps.h), which makes one type a row. The control byte selects the
// register in its low nibble; bit 4 asks for auto-increment, and the pointer then wraps from the
// last register to register 0. A control byte naming no register is not acknowledged.
//
// The LED pins are open-drain outputs. Code 1 on a dimmer (0 on a blinker) drives the pin low,
// which lights the LED; code 0 on a dimmer (1 on a blinker) releases it; codes 2 and 3 blink at
// the PWM0 and PWM1 rates, the LED lit for the channel's duty fraction at the start of each
// period. The blink period is (PSC + 1) / time base seconds on the virtual clock. A released pin
// reads high unless a test pulls it low ("LED0" ... "LED15"); the input registers show the pin
// levels, bits without a pin read 0.

#include "devices/maps/LedSelectorMaps.h"
#include "emulator/RegisterChip.h"
#include "link/Clock.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct LedSelectorType {
    std::string_view name;
    std::uint8_t leds = 4;          // 2, 4, 8 or 16
    bool blinker = false;           // code 0 lights the LED (blinkers) or releases it (dimmers)
    std::uint32_t timeBaseHz = 152; // blink period = (PSC + 1) / timeBaseHz seconds
    bool inverseDuty = false;       // lit fraction (256 - PWM) / 256 instead of PWM / 256
    RegisterChipType registers;     // map, reset values, pointer and increment rules
};

std::span<const LedSelectorType> ledSelectorTypes();
const LedSelectorType* findLedSelectorType(std::string_view name);

class LedSelectorChip : public RegisterChip {
public:
    LedSelectorChip(const LedSelectorType& type, Clock& clock);

    const LedSelectorType& ledType() const { return ledType_; }
    unsigned inputRegisters() const { return ledType_.leds == 16 ? 2u : 1u; }
    unsigned lsRegister(unsigned i) const { return inputRegisters() + 4 + i; }

    std::uint8_t read() override;
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    // True while the chip drives the pin of `led` low (the LED lit).
    bool ledLit(unsigned led) const;

private:
    std::optional<unsigned> ledOf(std::string_view name) const;
    bool pinLevel(unsigned led) const;
    void refreshInputs();

    const LedSelectorType& ledType_;
    Clock& clock_;
    std::uint16_t pulledLow_ = 0; // pins a test drives low from outside
};
