#pragma once
// The constant-current LED drivers PCA9955, PCA9956A and PCA9955A:
//   MODE1, MODE2, LEDOUT0 up (four LEDs each), GRPPWM, GRPFREQ, PWM0 up, IREF0 up, [the
//   gradation groups of the PCA9955A: RAMP_RATE, STEP_TIME, HOLD_CNTL and IREF of groups 0-3,
//   GRAD_MODE_SEL0-1, GRAD_GRP_SEL0-3, GRAD_CNTL], OFFSET, SUBADR1-3, ALLCALLADR, PWMALL,
//   IREFALL, EFLAG0 up (read-only; the LEDs in order, as many a register as the flags share
//   out: four with two bits each, or on the PCA9955 with its two flag registers eight with one
//   bit each)
// PWMALL and IREFALL are write-only (a write sets every PWM or IREF register). Registers the
// chip has but no window shows are "reserved".
//
// A chip of the family is one row of constantCurrentChips: its name, its map, the writable bits
// of MODE2 and whether MODE2 bit 6 starts a fault test.

#include "devices/maps/RegisterFacts.h"
#include "devices/maps/RegisterNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace constantcurrent {

// Where a chip's registers stand and their power-on values.
struct Shape {
    int channels;
    int registers; // 0x00 to registers - 1
    int grpPwm;    // GRPFREQ follows
    int firstPwm;
    int firstIref;
    int firstGradation; // 0: none
    int offset;         // SUBADR1-3 and ALLCALLADR follow
    int pwmAll;         // IREFALL follows, then the error flags
    int errorFlags;
    std::uint32_t mode2 = 0x05;
    std::uint32_t ledOut = 0x00;
    std::uint32_t subAddress = 0xEC;
};

inline constexpr std::string_view GradationNames[] = {
    "RAMP_RATE_GRP0", "STEP_TIME_GRP0", "HOLD_CNTL_GRP0", "IREF_GRP0",      "RAMP_RATE_GRP1",
    "STEP_TIME_GRP1", "HOLD_CNTL_GRP1", "IREF_GRP1",      "RAMP_RATE_GRP2", "STEP_TIME_GRP2",
    "HOLD_CNTL_GRP2", "IREF_GRP2",      "RAMP_RATE_GRP3", "STEP_TIME_GRP3", "HOLD_CNTL_GRP3",
    "IREF_GRP3",      "GRAD_MODE_SEL0", "GRAD_MODE_SEL1", "GRAD_GRP_SEL0",  "GRAD_GRP_SEL1",
    "GRAD_GRP_SEL2",  "GRAD_GRP_SEL3",  "GRAD_CNTL"};
// The gradation groups' power-on values: LEDs 4k to 4k + 3 in group k.
inline constexpr std::uint32_t GradationGroups[] = {0x00, 0x55, 0xAA, 0xFF};

template <Shape S> constexpr std::array<RegisterDef, S.registers> makeMap() {
    std::array<RegisterDef, S.registers> rows{};
    for (int address = 0; address < S.registers; ++address)
        rows[std::size_t(address)] = {.name = "reserved",
                                      .address = static_cast<std::uint8_t>(address)};
    const auto set = [&](int address, std::string_view name, std::uint32_t reset = 0,
                         RegisterDef::Access access = RegisterDef::ReadWrite) {
        rows[std::size_t(address)].name = name;
        rows[std::size_t(address)].reset = reset;
        rows[std::size_t(address)].access = access;
    };
    set(0x00, "MODE1", 0x89);
    set(0x01, "MODE2", S.mode2);
    for (int k = 0; k < S.channels / 4; ++k)
        set(0x02 + k, registernames::LedOut[k], S.ledOut);
    set(S.grpPwm, "GRPPWM", 0xFF);
    set(S.grpPwm + 1, "GRPFREQ");
    for (int channel = 0; channel < S.channels; ++channel) {
        set(S.firstPwm + channel, registernames::Pwm[channel]);
        set(S.firstIref + channel, registernames::Iref[channel]);
    }
    if (S.firstGradation)
        for (int n = 0; n < int(std::size(GradationNames)); ++n)
            set(S.firstGradation + n, GradationNames[n],
                n >= 18 && n < 22 ? GradationGroups[n - 18] : 0x00);
    set(S.offset, "OFFSET", 0x08);
    for (int n = 0; n < 4; ++n)
        set(S.offset + 1 + n, registernames::SubAddress[n], n < 3 ? S.subAddress : 0xE0);
    set(S.pwmAll, "PWMALL", 0x00, RegisterDef::WriteOnly);
    set(S.pwmAll + 1, "IREFALL", 0x00, RegisterDef::WriteOnly);
    for (int k = 0; k < S.errorFlags; ++k)
        set(S.pwmAll + 2 + k, registernames::ErrorFlag[k], 0x00, RegisterDef::ReadOnly);
    return rows;
}

template <Shape S> inline constexpr auto Map = makeMap<S>();

} // namespace constantcurrent

struct ConstantCurrentChip {
    std::string_view name;
    RegisterRows registers;
    std::uint8_t mode2Writable = 0;
    // MODE2 bit 6 starts the fault test rather than reporting the error flags.
    bool faultTest = false;
    // What the map says of the chip.
    std::uint8_t channels = static_cast<std::uint8_t>(countRegisters(registers, "PWM"));
    std::uint8_t firstPwm = at("PWM0");
    std::uint8_t firstIref = at("IREF0");
    std::uint8_t pwmAll = at("PWMALL");
    std::uint8_t irefAll = at("IREFALL");
    std::uint8_t firstEflag = at("EFLAG0");
    std::uint8_t errorFlags = static_cast<std::uint8_t>(countRegisters(registers, "EFLAG"));

    // How many LEDs share one error-flag register; each has 8 / that bits.
    constexpr int ledsPerErrorFlag() const { return (channels + errorFlags - 1) / errorFlags; }

    constexpr std::uint8_t registerCount() const {
        return static_cast<std::uint8_t>(addressSpan(registers));
    }
    constexpr std::uint8_t at(std::string_view reg) const {
        return static_cast<std::uint8_t>(registerAddress(registers, reg));
    }
};

inline constexpr ConstantCurrentChip constantCurrentChips[] = {
    {.name = "PCA9955",
     .registers = constantcurrent::Map<constantcurrent::Shape{.channels = 16,
                                                              .registers = 0x46,
                                                              .grpPwm = 0x08,
                                                              .firstPwm = 0x0A,
                                                              .firstIref = 0x22,
                                                              .firstGradation = 0,
                                                              .offset = 0x3A,
                                                              .pwmAll = 0x42,
                                                              .errorFlags = 2}>,
     .mode2Writable = 0x28,
     .faultTest = true},
    {.name = "PCA9956A",
     .registers = constantcurrent::Map<constantcurrent::Shape{.channels = 24,
                                                              .registers = 0x47,
                                                              .grpPwm = 0x08,
                                                              .firstPwm = 0x0A,
                                                              .firstIref = 0x22,
                                                              .firstGradation = 0,
                                                              .offset = 0x3A,
                                                              .pwmAll = 0x3F,
                                                              .errorFlags = 6,
                                                              .ledOut = 0xAA,
                                                              .subAddress = 0xEE}>,
     .mode2Writable = 0x28},
    {.name = "PCA9955A",
     .registers = constantcurrent::Map<constantcurrent::Shape{.channels = 16,
                                                              .registers = 0x4A,
                                                              .grpPwm = 0x06,
                                                              .firstPwm = 0x08,
                                                              .firstIref = 0x18,
                                                              .firstGradation = 0x28,
                                                              .offset = 0x3F,
                                                              .pwmAll = 0x44,
                                                              .errorFlags = 4,
                                                              .mode2 = 0x01,
                                                              .ledOut = 0xAA}>,
     .mode2Writable = 0x2C},
};

// The row of chip `name`, or null.
constexpr const ConstantCurrentChip* findConstantCurrentChip(std::string_view name) {
    return findChipRow(constantCurrentChips, name);
}
