// The simulated LED chips on the adapter's firmware: pointer and auto-increment rules, power-on
// values, inputs that follow the LED pins, and the drivers' software reset call.

#include "emulator/Firmware.h"
#include "emulator/VirtualClock.h"
#include "emulator/chips/expanders.h"
#include "emulator/chips/ledChips.h"
#include "emulator/chips/ledDrivers.h"
#include "emulator/chips/ledPca9685.h"
#include "emulator/chips/ledSelectors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

struct Bench {
    VirtualClock clock;
    Firmware firmware{0x19};

    Bytes run(const Bytes& frame) {
        firmware.receive(frame);
        return firmware.reply();
    }
    // 01 00 00 N AW bytes...
    Bytes write(std::uint8_t address, const Bytes& bytes) {
        Bytes frame{0x01, 0x00, 0x00, static_cast<std::uint8_t>(bytes.size()),
                    static_cast<std::uint8_t>(address << 1)};
        frame.insert(frame.end(), bytes.begin(), bytes.end());
        return run(frame);
    }
    // 01 40 00 01 00 n AW AR sub
    Bytes read(std::uint8_t address, std::uint8_t sub, std::uint8_t count) {
        return run({0x01, 0x40, 0x00, 0x01, 0x00, count, static_cast<std::uint8_t>(address << 1),
                    static_cast<std::uint8_t>(address << 1 | 1), sub});
    }
};

LedSelectorChip& place(Bench& bench, std::uint8_t address, const char* name) {
    const LedSelectorType* type = findLedSelectorType(name);
    EXPECT_NE(type, nullptr) << name;
    return bench.firmware.i2c().add(address, std::make_unique<LedSelectorChip>(*type, bench.clock));
}

struct SelectorCase {
    const char* name;
    Bytes powerOn; // registers from 0, inputs as the pins give them
    std::uint8_t firstWritable;
};

TEST(LedSelectorModels, PowerOnValuesAndTheWrapOfAutoIncrement) {
    const SelectorCase cases[] = {
        {"PCA9530", {0x03, 0x00, 0x80, 0x00, 0x80, 0xF0}, 1},
        {"PCA9533", {0x0F, 0x00, 0x80, 0x00, 0x80, 0x00}, 1},
        {"PCA9531", {0xFF, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00}, 1},
        {"PCA9532", {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}, 2},
        {"PCA9550", {0x03, 0xFF, 0x80, 0xFF, 0x80, 0xF5}, 1},
        {"PCA9553", {0x0F, 0xFF, 0x80, 0xFF, 0x80, 0x55}, 1},
        {"PCA9551", {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0x55, 0x55}, 1},
        {"PCA9552", {0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0x80, 0x55, 0x55, 0x55, 0x55}, 2},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        place(bench, 0x60, c.name);
        const auto count = static_cast<std::uint8_t>(c.powerOn.size());
        // From register 1 with the flag: the pointer wraps to register 0 after the last.
        Bytes expected{0x00};
        expected.insert(expected.end(), c.powerOn.begin() + 1, c.powerOn.end());
        expected.push_back(c.powerOn[0]);
        EXPECT_EQ(bench.read(0x60, 0x11, count), expected);

        // A write of every writable register, then the same read: inputs stay as the pins are.
        Bytes image{static_cast<std::uint8_t>(0x10 | c.firstWritable)};
        Bytes registers = c.powerOn;
        for (std::uint8_t reg = c.firstWritable; reg < count; ++reg) {
            // Codes 1 on the dimmers and 0 on the blinkers light LEDs: keep the pins high.
            const bool blinker = c.name[5] == '5';
            const std::uint8_t value = reg >= c.firstWritable + 4
                                           ? (blinker ? 0x55 : 0x00)
                                           : static_cast<std::uint8_t>(0x21 * reg);
            image.push_back(value);
            registers[reg] = value;
        }
        EXPECT_EQ(bench.write(0x60, image), Bytes{0x00});
        expected.assign({0x00});
        expected.insert(expected.end(), registers.begin() + 1, registers.end());
        expected.push_back(registers[0]);
        EXPECT_EQ(bench.read(0x60, 0x11, count), expected);

        // Without the flag the pointer stays; a register number beyond the last is refused.
        EXPECT_EQ(bench.read(0x60, 0x01, 3),
                  (Bytes{0x00, registers[1], registers[1], registers[1]}));
        EXPECT_EQ(bench.write(0x60, {static_cast<std::uint8_t>(count), 0x00}), Bytes{0x02});
        // Writes to the inputs are taken and dropped.
        EXPECT_EQ(bench.write(0x60, {0x00, 0x00}), Bytes{0x00});
        EXPECT_EQ(bench.read(0x60, 0x00, 1), (Bytes{0x00, registers[0]}));
    }
}

TEST(LedSelectorModels, InputsFollowTheLedPins) {
    Bench bench;
    LedSelectorChip& dimmer = place(bench, 0x62, "PCA9533");
    // LED 0 off, LED 1 on, LED 2 blinking at PWM0, LED 3 at PWM1: codes 0 1 2 3 = 0xE4.
    // PWM0: period 1 s (PSC0 151), lit half of it; PWM1 never lit (PWM1 0).
    EXPECT_EQ(bench.write(0x62, {0x11, 151, 0x80, 0x00, 0x00, 0xE4}), Bytes{0x00});
    EXPECT_EQ(bench.read(0x62, 0x00, 1), (Bytes{0x00, 0b1001})); // LED 2 lit at t = 0
    bench.clock.sleepMs(600);
    EXPECT_EQ(bench.read(0x62, 0x00, 1), (Bytes{0x00, 0b1101}));
    EXPECT_TRUE(dimmer.ledLit(1));
    EXPECT_FALSE(dimmer.ledLit(2));
    // A pin released by the chip reads low while a test pulls it low.
    EXPECT_TRUE(dimmer.setPin("LED0", false));
    EXPECT_EQ(bench.read(0x62, 0x00, 1), (Bytes{0x00, 0b1100}));
    EXPECT_EQ(dimmer.pin("LED0"), false);
    EXPECT_TRUE(dimmer.setPin("LED0", true));
    EXPECT_EQ(dimmer.pin("LED0"), true);
    EXPECT_FALSE(dimmer.setPin("LED4", false));
    EXPECT_FALSE(dimmer.setPin("LED01", false));

    // Blinkers: code 0 lights the LED; the lit fraction of PCA9550 is (256 - PWM) / 256.
    LedSelectorChip& blinker = place(bench, 0x60, "PCA9550");
    EXPECT_EQ(bench.write(0x60, {0x11, 37, 0xC0, 0x00, 0x00, 0xF8}), Bytes{0x00}); // 1 s period
    bench.clock.sleepUs(1'000'000 - bench.clock.nowUs() % 1'000'000); // start of a period
    EXPECT_TRUE(blinker.ledLit(0));                                   // code 0
    bench.clock.sleepMs(200);
    EXPECT_TRUE(blinker.ledLit(1)); // code 2: lit a quarter period
    bench.clock.sleepMs(100);
    EXPECT_FALSE(blinker.ledLit(1));
    EXPECT_EQ(bench.read(0x60, 0x00, 1), (Bytes{0x00, 0b10}));

    // The 16-LED chips show LEDs 0-7 in INPUT0 and 8-15 in INPUT1.
    LedSelectorChip& wide = place(bench, 0x67, "PCA9552");
    EXPECT_TRUE(wide.setPin("LED9", false));
    EXPECT_EQ(bench.read(0x67, 0x10, 2), (Bytes{0x00, 0xFF, 0xFD}));
}

struct IncrementCase {
    std::uint8_t control;
    Bytes sequence; // registers a read of this many bytes visits
};

TEST(LedDriverModels, AutoIncrementModesAndReadOnlyBits) {
    Bench bench;
    Pca963xChip& chip = addPca963x(bench.firmware.i2c(), 0x60, *findPca963xType("PCA9633"));
    for (std::uint8_t reg = 2; reg < 13; ++reg)
        chip.setReg(reg, reg);
    const IncrementCase cases[] = {
        {0x0B, {11, 11, 11}}, {0x8B, {11, 12, 0, 1}}, {0xA4, {4, 5, 2, 3}}, {0xC7, {7, 6, 7}},
        {0xE6, {6, 7, 2}},    {0x60, {0, 0}}, // AI1 and AI0 alone do not step
    };
    for (const IncrementCase& c : cases) {
        SCOPED_TRACE(int(c.control));
        const Bytes reply =
            bench.read(0x60, c.control, static_cast<std::uint8_t>(c.sequence.size()));
        ASSERT_EQ(reply.size(), c.sequence.size() + 1);
        const std::uint8_t mode1 = static_cast<std::uint8_t>(0x11 | (c.control & 0xE0));
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            const std::uint8_t reg = c.sequence[i];
            const std::uint8_t expected = reg == 0 ? mode1 : reg == 1 ? 0x05 : reg;
            EXPECT_EQ(reply[i + 1], expected) << i;
        }
    }
    // Registers beyond ALLCALLADR are refused; MODE1 keeps its auto-increment bits, MODE2 its
    // reserved bits and the address registers bit 0.
    chip.powerOnReset();
    EXPECT_EQ(bench.write(0x60, {0x0D, 0x00}), Bytes{0x02});
    EXPECT_EQ(bench.write(0x60, {0x80, 0xFF, 0xFF}), Bytes{0x00});
    EXPECT_EQ(bench.write(0x60, {0x09, 0xFF}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0), 0x1F); // the last control byte had no auto-increment
    EXPECT_EQ(chip.reg(1), 0x3F);
    EXPECT_EQ(chip.reg(9), 0xFE);
}

// The wider drivers: the register map grows with the channels, the ranges of the auto-increment
// modes with it; the PCA9626 takes AI2 from the control byte and AI1/AI0 from MODE1.
TEST(LedDriverModels, WiderDriversMapsAndIncrementModes) {
    struct Case {
        const char* model;
        std::uint8_t registers;
        std::uint8_t groupPwm;
        std::uint8_t control; // control byte of the read
        std::uint8_t mode1;   // MODE1 written before (with the read's flag)
        Bytes sequence;       // registers the read visits
    };
    const Case cases[] = {
        {"PCA9634", 18, 0x0A, 0x91, 0x11, {0x11, 0, 1}},
        {"PCA9634", 18, 0x0A, 0xA9, 0x11, {9, 2, 3}},
        {"PCA9634", 18, 0x0A, 0xEB, 0x11, {11, 2}},
        {"PCA9635", 28, 0x12, 0xB1, 0x11, {0x11, 2}},
        {"PCA9635", 28, 0x12, 0xD3, 0x11, {0x13, 0x12, 0x13}},
        {"PCA9626", 39, 0x1A, 0xA6, 0x11, {0x26, 0, 1}},
        {"PCA9626", 39, 0x1A, 0x99, 0x31, {0x19, 2}},    // AI1 AI0 = 01: brightness
        {"PCA9626", 39, 0x1A, 0x9B, 0x51, {0x1B, 0x1A}}, // 10: GRPPWM, GRPFREQ
        {"PCA9626", 39, 0x1A, 0x1C, 0x71, {0x1C, 0x1C}}, // no AI2: no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.control));
        Bench bench;
        Pca963xChip& chip = addPca963x(bench.firmware.i2c(), 0x60, *findPca963xType(c.model));
        EXPECT_EQ(chip.registerCount(), c.registers);
        EXPECT_EQ(chip.powerOn(c.groupPwm), 0xFF);
        EXPECT_EQ(chip.powerOn(static_cast<std::uint8_t>(c.registers - 1)), 0xE0);
        // A register past ALLCALLADR is refused.
        EXPECT_EQ(bench.write(0x60, {c.registers, 0x00}), Bytes{0x02});
        EXPECT_EQ(bench.write(0x60, {0x00, c.mode1}), Bytes{0x00});
        for (std::uint8_t reg = 2; reg < c.registers; ++reg)
            chip.setReg(reg, reg);
        const Bytes reply =
            bench.read(0x60, c.control, static_cast<std::uint8_t>(c.sequence.size()));
        ASSERT_EQ(reply.size(), c.sequence.size() + 1);
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            const std::uint8_t reg = c.sequence[i];
            if (reg >= 2) {
                EXPECT_EQ(reply[i + 1], reg) << i;
            }
        }
    }
    // The chips without OE keep MODE2 bits 2-0 at 101; the PCA9634 takes them.
    Bench bench;
    Pca963xChip& fixed = addPca963x(bench.firmware.i2c(), 0x60, *findPca963xType("PCA9624"));
    Pca963xChip& free = addPca963x(bench.firmware.i2c(), 0x61, *findPca963xType("PCA9634"));
    EXPECT_EQ(bench.write(0x60, {0x01, 0x3A}), Bytes{0x00});
    EXPECT_EQ(bench.write(0x61, {0x01, 0x3A}), Bytes{0x00});
    EXPECT_EQ(fixed.reg(1), 0x3D);
    EXPECT_EQ(free.reg(1), 0x3A);
    // The PCA9626's MODE1 shows AI2 of the last control byte in bit 7 and keeps AI1/AI0.
    Pca963xChip& wide = addPca963x(bench.firmware.i2c(), 0x62, *findPca963xType("PCA9626"));
    EXPECT_EQ(bench.write(0x62, {0x80, 0xFF}), Bytes{0x00});
    EXPECT_EQ(wide.reg(0), 0xFF);
    EXPECT_EQ(bench.write(0x62, {0x01, 0x05}), Bytes{0x00});
    EXPECT_EQ(wide.reg(0), 0x7F);
}

// The PCA9685: auto-increment only with MODE1's AI bit, 12-bit pairs, the ALL_LED registers,
// PRE_SCALE only while asleep and never below 3, and the general call's reset.
TEST(LedDriverModels, Pca9685Registers) {
    Bench bench;
    I2cBus& bus = bench.firmware.i2c();
    VirtualClock clock;
    auto& chip = dynamic_cast<Pca9685Chip&>(bus.add(0x40, makeLedChip("PCA9685", clock)));
    addReservedAddressResponders(bus);
    EXPECT_EQ(bench.read(0x40, 0x00, 2), (Bytes{0x00, 0x11, 0x11})); // no AI: no step
    EXPECT_EQ(bench.write(0x40, {0x00, 0x31}), Bytes{0x00});
    EXPECT_EQ(bench.read(0x40, 0x06, 4), (Bytes{0x00, 0x00, 0x00, 0x00, 0x10}));
    EXPECT_EQ(bench.write(0x40, {0x08, 0x34, 0xF2}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x08), 0x34);
    EXPECT_EQ(chip.reg(0x09), 0x12); // bits 7-5 of a high byte stay 0
    // 45 steps back to 00.
    EXPECT_EQ(bench.read(0x40, 0x45, 2), (Bytes{0x00, 0x10, 0x31}));
    // ALL_LED_OFF reaches every pair and reads 00.
    EXPECT_EQ(bench.write(0x40, {0xFC, 0x00, 0x08}), Bytes{0x00});
    for (int led = 0; led < 16; ++led)
        EXPECT_EQ(chip.reg(static_cast<std::uint8_t>(0x09 + 4 * led)), 0x08) << led;
    EXPECT_EQ(bench.read(0x40, 0xFC, 1), (Bytes{0x00, 0x00}));
    // PRE_SCALE: ignored while awake, at least 3 while asleep.
    EXPECT_EQ(bench.write(0x40, {0x00, 0x21}), Bytes{0x00});
    EXPECT_EQ(bench.write(0x40, {0xFE, 0x80}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0xFE), 0x1E);
    EXPECT_EQ(bench.write(0x40, {0x00, 0x31}), Bytes{0x00});
    EXPECT_EQ(bench.write(0x40, {0xFE, 0x01}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0xFE), 0x03);
    // The general call's reset.
    EXPECT_EQ(bench.run({0x01, 0x00, 0x00, 0x01, 0x00, 0x06}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x00), 0x11);
    EXPECT_EQ(chip.reg(0x09), 0x10);
    EXPECT_EQ(chip.reg(0xFE), 0x1E);
}

TEST(LedDriverModels, SoftwareResetCall) {
    Bench bench;
    I2cBus& bus = bench.firmware.i2c();
    Pca963xChip& first = addPca963x(bus, 0x60, *findPca963xType("PCA9633"));
    Pca963xChip& second = addPca963x(bus, 0x62, *findPca963xType("PCA9632"));
    const auto dirty = [&] {
        EXPECT_EQ(bench.write(0x60, {0x82, 0x11, 0x22}), Bytes{0x00});
        EXPECT_EQ(bench.write(0x62, {0x86, 0x33}), Bytes{0x00});
    };
    dirty();
    // Wrong bytes are not acknowledged and reset nothing; a third byte voids the call.
    EXPECT_EQ(bench.write(0x03, {0x5A, 0xA5}), Bytes{0x02});
    EXPECT_EQ(bench.write(0x03, {0xA5, 0x00}), Bytes{0x02});
    EXPECT_EQ(bench.write(0x03, {0xA5, 0x5A, 0x00}), Bytes{0x02});
    EXPECT_EQ(bench.run({0x01, 0x20, 0x00, 0x01, 0x07}), Bytes{0x01}); // no read address
    EXPECT_EQ(first.reg(2), 0x11);
    EXPECT_EQ(second.reg(6), 0x33);
    // A5 5A resets every driver on the bus.
    EXPECT_EQ(bench.write(0x03, {0xA5, 0x5A}), Bytes{0x00});
    for (Pca963xChip* chip : {&first, &second})
        for (std::uint8_t reg = 0; reg < chip->registerCount(); ++reg)
            EXPECT_EQ(chip->reg(reg), chip->powerOn(reg)) << int(reg);
}
TEST(LedChipModels, EveryModelByName) {
    VirtualClock clock;
    const std::vector<std::string> names = ledChipNames();
    EXPECT_EQ(names.size(), 20u);
    for (const std::string& name : names) {
        const auto chip = makeLedChip(name, clock);
        ASSERT_NE(chip, nullptr) << name;
        EXPECT_EQ(dynamic_cast<Pca963xChip*>(chip.get()) != nullptr,
                  findPca963xType(name) != nullptr)
            << name;
    }
    EXPECT_EQ(makeLedChip("PCA9555", clock), nullptr);

    // The reset call joins a bus only where a driver is.
    Bench bench;
    I2cBus& bus = bench.firmware.i2c();
    bus.add(0x60, makeLedChip("PCA9552", clock));
    addLedResetCall(bus);
    EXPECT_EQ(bus.deviceAt(LedResetCall::Address), nullptr);
    auto& driver = dynamic_cast<Pca963xChip&>(bus.add(0x62, makeLedChip("PCA9632", clock)));
    addLedResetCall(bus);
    addLedResetCall(bus);
    driver.setReg(2, 0x99);
    EXPECT_EQ(bench.write(0x03, {0xA5, 0x5A}), Bytes{0x00});
    EXPECT_EQ(driver.reg(2), 0x00);
}
} // namespace
