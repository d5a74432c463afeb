// The generic register chip: pointer, auto-increment modes, access, masks and pins.

#include "emulator/RegisterChip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A write transaction: the pointer byte, then data; the acknowledges.
std::vector<bool> writeRegs(RegisterChip& chip, const Bytes& bytes) {
    // The first acknowledge is the start's, so a pointer byte and three data bytes give five
    // entries; each later entry is the chip's answer to one byte, in order.
    std::vector<bool> acks{chip.start(0x20, false)};
    for (const std::uint8_t byte : bytes)
        acks.push_back(chip.write(byte));
    chip.stop();
    return acks;
}

Bytes readRegs(RegisterChip& chip, std::size_t count) {
    // The start's acknowledge is dropped, and reading begins wherever the last write left the
    // pointer; a count of 0 gives just a start and a stop.
    chip.start(0x20, true);
    Bytes values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(chip.read());
    chip.stop();
    return values;
}

TEST(RegisterChip, AutoIncrementModes) {
    struct Case {
        const char* name;
        RegisterChipType type;
        std::uint8_t pointerByte;
        Bytes registers0To5; // after writing 0xA1, 0xA2, 0xA3 from the pointer
    };
    // With six registers, "always rolls over" writes 0xA1 and 0xA2 to registers 4 and 5, then the
    // pointer wraps to 0 for 0xA3; "wraps in pairs" starts at 3, falls back to 2 for 0xA2 and
    // returns to 3 for 0xA3, which overwrites 0xA1.
    const std::vector<Case> cases{
        {"always", {.name = "t", .registers = 6}, 0x01, {0, 0xA1, 0xA2, 0xA3, 0, 0}},
        {"always rolls over", {.name = "t", .registers = 6}, 0x04, {0xA3, 0, 0, 0, 0xA1, 0xA2}},
        {"none",
         {.name = "t", .registers = 6, .increment = AutoIncrement::None},
         0x01,
         {0, 0xA3, 0, 0, 0, 0}},
        {"flagged, flag set",
         {.name = "t", .registers = 6, .increment = AutoIncrement::Flagged, .pointerMask = 0x0F},
         0x82,
         {0, 0, 0xA1, 0xA2, 0xA3, 0}},
        {"flagged, flag clear",
         {.name = "t", .registers = 6, .increment = AutoIncrement::Flagged, .pointerMask = 0x0F},
         0x02,
         {0, 0, 0xA3, 0, 0, 0}},
        {"wraps in pairs",
         {.name = "t", .registers = 6, .wrap = 2},
         0x03,
         {0, 0, 0xA2, 0xA3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterChip chip(c.type);
        // Every byte is acknowledged in each case, including those that overwrite the register
        // they just filled.
        EXPECT_EQ(writeRegs(chip, {c.pointerByte, 0xA1, 0xA2, 0xA3}),
                  (std::vector<bool>{true, true, true, true, true}));
        Bytes values;
        for (std::uint8_t i = 0; i < 6; ++i)
            values.push_back(chip.reg(i));
        EXPECT_EQ(values, c.registers0To5);
    }
}

TEST(RegisterChip, AccessMasksAndPointer) {
    constexpr RegisterSpec specs[] = {
        {.index = 0, .reset = 0x0F, .access = RegisterAccess::ReadOnly},
        {.index = 1, .reset = 0x11, .access = RegisterAccess::WriteOnly},
        {.index = 2, .reset = 0xF0, .writeMask = 0x0F},
    };
    const RegisterChipType type{.name = "t", .registers = 4, .reset = 0x33, .specs = specs};
    RegisterChip chip(type);
    // A fresh chip's read starts at register 0; the write-only register reads 0, and register 3,
    // which has no spec, reads the type's reset 0x33.
    EXPECT_EQ(readRegs(chip, 4), (Bytes{0x0F, 0x00, 0xF0, 0x33}));
    writeRegs(chip, {0x00, 0xAA, 0xBB, 0xCC, 0xDD});
    EXPECT_EQ(chip.reg(0), 0x0F); // read-only: acknowledged, dropped
    EXPECT_EQ(chip.reg(1), 0xBB); // write-only: reads 0
    // 0xCC under mask 0x0F keeps the high nibble of 0xF0 and takes the low nibble C, giving 0xFC.
    EXPECT_EQ(chip.reg(2), 0xFC); // only the low nibble is writable
    EXPECT_EQ(chip.reg(3), 0xDD);
    // The pointer set by a write is where the read starts.
    writeRegs(chip, {0x02});
    EXPECT_EQ(readRegs(chip, 2), (Bytes{0xFC, 0xDD}));
    // A pointer that selects no register is not acknowledged.
    EXPECT_EQ(writeRegs(chip, {0x04}), (std::vector<bool>{true, false}));
}

TEST(RegisterChip, ExpanderPinsAndPointerlessSwitch) {
    RegisterChip expander(*findRegisterChipType("PCA9555"));
    EXPECT_EQ(readRegs(expander, 0), Bytes{});
    writeRegs(expander, {0x06});
    EXPECT_EQ(readRegs(expander, 3), (Bytes{0xFF, 0xFF, 0xFF})); // config 0, 1, 0 again
    ASSERT_TRUE(expander.setPin("IO1_7", true));
    expander.setPin("IO0_0", true);
    writeRegs(expander, {0x00});
    // Port 0 reads 0x01 from its raised pin 0 and port 1 reads 0x80 from its raised pin 7.
    EXPECT_EQ(readRegs(expander, 2), (Bytes{0x01, 0x80}));
    EXPECT_EQ(expander.pin("IO1_7"), true);
    EXPECT_FALSE(expander.setPin("IO2_0", true));

    RegisterChip bus(*findRegisterChipType("PCA9543"));
    writeRegs(bus, {0xFF});
    bus.setPin("INT1", true);
    // Both reads give the same byte rather than stepping through registers; the written 0xFF is
    // not read back whole, and the raised INT1 shows in it.
    EXPECT_EQ(readRegs(bus, 2), (Bytes{0x23, 0x23}));
}

} // namespace
