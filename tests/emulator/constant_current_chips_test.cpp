// The simulated SAA1064 and constant-current drivers on the adapter's firmware: the SAA1064's
// instruction byte, auto-incremented writes and power-reset flag; the drivers' control byte,
// auto-increment and its wrap, write-only PWMALL and IREFALL, read-only error flags shared out
// over the map's flag registers, the MODE2 flags and CLRERR.

#include "emulator/Firmware.h"
#include "emulator/VirtualClock.h"
#include "emulator/chips/ledChips.h"
#include "emulator/chips/ledConstantCurrent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

struct Bench {
    Firmware firmware{0x19};
    Bytes run(const Bytes& frame) {
        firmware.receive(frame);
        return firmware.reply();
    }
    Bytes write(std::uint8_t address, const Bytes& bytes) {
        Bytes frame{0x01, 0x00, 0x00, static_cast<std::uint8_t>(bytes.size()),
                    static_cast<std::uint8_t>(address << 1)};
        frame.insert(frame.end(), bytes.begin(), bytes.end());
        return run(frame);
    }
    Bytes read(std::uint8_t address, std::uint8_t sub, std::uint8_t count) {
        return run({0x01, 0x40, 0x00, 0x01, 0x00, count, static_cast<std::uint8_t>(address << 1),
                    static_cast<std::uint8_t>(address << 1 | 1), sub});
    }
    CcDriverChip& driver(std::uint8_t address, const char* name) {
        return firmware.i2c().add(address, std::make_unique<CcDriverChip>(*findCcDriverType(name)));
    }
};
} // namespace

TEST(Saa1064Model, InstructionByteAutoIncrementAndPowerResetFlag) {
    Bench bench;
    Saa1064Chip& chip = bench.firmware.i2c().add(0x38, std::make_unique<Saa1064Chip>());
    // Status read: 80 once after power-on, then 00.
    EXPECT_EQ(bench.run({0x01, 0x20, 0x00, 0x01, 0x71}), (Bytes{0x00, 0x80}));
    EXPECT_EQ(bench.run({0x01, 0x20, 0x00, 0x01, 0x71}), (Bytes{0x00, 0x00}));
    EXPECT_EQ(bench.write(0x38, {0x00, 0x47, 0x3F, 0x06, 0x5B, 0x4F}), Bytes{0x00});
    for (int reg = 0; reg < 5; ++reg)
        EXPECT_EQ(chip.reg(reg), (Bytes{0x47, 0x3F, 0x06, 0x5B, 0x4F}[std::size_t(reg)])) << reg;
    // The selection wraps from 7 to 0; only bits 2-0 of the instruction count.
    EXPECT_EQ(bench.write(0x38, {0xF7, 0x11, 0x22}), Bytes{0x00});
    EXPECT_EQ(chip.reg(7), 0x11);
    EXPECT_EQ(chip.reg(0), 0x22);
    chip.powerOn();
    EXPECT_EQ(chip.reg(1), 0x00);
    EXPECT_EQ(chip.status(), 0x80);
}

// The SAA1064 powers on at its map's values; its registers are written only, a read brings the
// status byte whatever register the last write chose.
TEST(Saa1064Model, PowerOnValuesAndAccessAreTheMap) {
    Bench bench;
    Saa1064Chip& chip = bench.firmware.i2c().add(0x38, std::make_unique<Saa1064Chip>());
    const Bytes statusRead{0x01, 0x20, 0x00, 0x01, 0x71};
    EXPECT_TRUE(sameRegisters(chip.registerMap(), saa1064::Map));
    EXPECT_EQ(bench.run(statusRead), (Bytes{0x00, 0x80}));
    for (const RegisterDef& row : chip.registerMap()) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.readable());
        EXPECT_EQ(chip.reg(row.address), row.reset);
        EXPECT_EQ(bench.write(0x38, {row.address, 0x5A}), Bytes{0x00});
        EXPECT_EQ(chip.reg(row.address), 0x5A);
        EXPECT_EQ(bench.run(statusRead), (Bytes{0x00, 0x00}));
    }
    chip.powerOn();
    for (const RegisterDef& row : chip.registerMap())
        EXPECT_EQ(chip.reg(row.address), row.reset) << row.name;
}

TEST(CcDriverModels, PowerOnValuesByType) {
    struct Case {
        const char* name;
        std::uint8_t registers;
        Bytes head; // 00 to 09
    };
    const Case cases[] = {
        {"PCA9955", 0x46, {0x89, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00}},
        {"PCA9956A", 0x47, {0x89, 0x05, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFF, 0x00}},
        {"PCA9955A", 0x4A, {0x89, 0x01, 0xAA, 0xAA, 0xAA, 0xAA, 0xFF, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Bench bench;
        bench.driver(0x01, c.name);
        Bytes expected{0x00};
        expected.insert(expected.end(), c.head.begin(), c.head.end());
        EXPECT_EQ(bench.read(0x01, 0x80, 10), expected) << c.name;
        // A register past the last one is not acknowledged.
        EXPECT_EQ(bench.write(0x01, {c.registers, 0x00}), Bytes{0x02}) << c.name;
        EXPECT_EQ(bench.write(0x01, {std::uint8_t(c.registers - 1)}), Bytes{0x00}) << c.name;
    }
}

TEST(CcDriverModels, AutoIncrementOnlyWithTheFlagAndItsWrap) {
    Bench bench;
    CcDriverChip& chip = bench.driver(0x01, "PCA9956A");
    EXPECT_EQ(bench.write(0x01, {0x0A, 0x11, 0x22}), Bytes{0x00}); // no flag: both to 0A
    EXPECT_EQ(chip.reg(0x0A), 0x22);
    EXPECT_EQ(chip.reg(0x0B), 0x00);
    EXPECT_EQ(bench.write(0x01, {0x8A, 0x11, 0x22}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x0B), 0x22);
    // From the last register (46) back to MODE1, whose bit 7 stays set.
    EXPECT_EQ(bench.read(0x01, 0xC6, 2), (Bytes{0x00, 0x00, 0x89}));
    EXPECT_EQ(bench.write(0x01, {0x00, 0x10}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x00), 0x90);
}

TEST(CcDriverModels, AllRegistersErrorFlagsClearErrorsAndOverTemperature) {
    Bench bench;
    CcDriverChip& chip = bench.driver(0x01, "PCA9955A");
    // PWMALL and IREFALL set every channel and read 0.
    EXPECT_EQ(bench.write(0x01, {0x44, 0x40}), Bytes{0x00});
    EXPECT_EQ(bench.write(0x01, {0x45, 0x7F}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x08), 0x40);
    EXPECT_EQ(chip.reg(0x17), 0x40);
    EXPECT_EQ(chip.reg(0x27), 0x7F);
    EXPECT_EQ(bench.read(0x01, 0x44, 1), (Bytes{0x00, 0x00}));
    // Error flags: read-only, shown in MODE2 bit 6, cleared by CLRERR.
    chip.setLedError(1, 1);
    chip.setLedError(14, 2);
    EXPECT_EQ(bench.read(0x01, 0xC6, 4), (Bytes{0x00, 0x04, 0x00, 0x00, 0x20}));
    EXPECT_EQ(bench.write(0x01, {0x46, 0x00}), Bytes{0x00});
    EXPECT_EQ(chip.reg(0x46), 0x04);
    chip.setOverTemperature(true);
    EXPECT_EQ(bench.read(0x01, 0x01, 1), (Bytes{0x00, 0xC1}));
    EXPECT_EQ(bench.write(0x01, {0x01, 0x15}), Bytes{0x00}); // CLRERR with EXP_EN
    EXPECT_FALSE(chip.errorReported());
    EXPECT_EQ(bench.read(0x01, 0x01, 1), (Bytes{0x00, 0x85}));
    chip.setOverTemperature(false);
    EXPECT_EQ(bench.read(0x01, 0x01, 1), (Bytes{0x00, 0x05}));
}

// The error flags are the map's EFLAG registers and nothing past them: the LEDs share them out in
// order, four a register with two bits each, or eight with one bit each on the PCA9955, whose
// flags end at 45h. Read with auto-increment from the first flag, the last one is followed by
// MODE1; CLRERR clears them all.
TEST(CcDriverModels, ErrorFlagsAreTheMapsEflagRegisters) {
    struct Case {
        const char* name;
        std::uint8_t firstFlag;
        std::vector<std::pair<int, std::uint8_t>> errors; // LED, code
        Bytes flags;
    };
    const Case cases[] = {
        {"PCA9955", 0x44, {{0, 1}, {9, 3}, {15, 2}}, {0x01, 0x82}},
        {"PCA9956A", 0x41, {{0, 1}, {9, 3}, {23, 2}}, {0x01, 0x00, 0x0C, 0x00, 0x00, 0x80}},
        {"PCA9955A", 0x46, {{0, 1}, {9, 3}, {15, 2}}, {0x01, 0x00, 0x0C, 0x80}},
    };
    for (const Case& c : cases) {
        Bench bench;
        CcDriverChip& chip = bench.driver(0x01, c.name);
        for (const auto& [led, code] : c.errors)
            chip.setLedError(led, code);
        Bytes expected{0x00};
        expected.insert(expected.end(), c.flags.begin(), c.flags.end());
        expected.push_back(0x89);
        EXPECT_EQ(
            bench.read(0x01, std::uint8_t(0x80 | c.firstFlag), std::uint8_t(c.flags.size() + 1)),
            expected)
            << c.name;
        EXPECT_EQ(bench.write(0x01, {std::uint8_t(c.firstFlag + c.flags.size())}), Bytes{0x02})
            << c.name;
        EXPECT_EQ(bench.write(0x01, {0x01, 0x15}), Bytes{0x00}); // CLRERR
        EXPECT_FALSE(chip.errorReported()) << c.name;
        EXPECT_EQ(bench.read(0x01, std::uint8_t(0x80 | c.firstFlag), std::uint8_t(c.flags.size())),
                  (Bytes(c.flags.size() + 1, 0x00)))
            << c.name;
    }
}

TEST(CcDriverModels, Pca9955FaultTestInMode2Bit6) {
    Bench bench;
    CcDriverChip& chip = bench.driver(0x60, "PCA9955");
    chip.setLedError(0, 2);                                    // its flags do not show in MODE2
    EXPECT_EQ(bench.write(0x60, {0x01, 0x4D}), Bytes{0x00});   // start the test, OCH
    EXPECT_EQ(bench.read(0x60, 0x01, 1), (Bytes{0x00, 0x0D})); // done at once
    chip.setReg(0x01, 0x45);                                   // a test still running
    EXPECT_EQ(bench.read(0x60, 0x01, 1), (Bytes{0x00, 0x45}));
}

TEST(CcDriverModels, ByNameForBenchFiles) {
    Bench bench;
    for (const char* name : {"PCA9955", "PCA9956A", "PCA9955A"}) {
        VirtualClock clock;
        auto chip = makeLedChip(name, clock);
        auto* driver = dynamic_cast<CcDriverChip*>(chip.get());
        ASSERT_NE(driver, nullptr) << name;
        EXPECT_EQ(driver->type().name, name);
    }
    VirtualClock clock;
    EXPECT_NE(dynamic_cast<Saa1064Chip*>(makeLedChip("SAA1064", clock).get()), nullptr);
}
