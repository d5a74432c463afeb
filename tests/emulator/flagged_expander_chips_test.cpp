// The simulated flagged expanders and 40-bit parts on a bare bus: the auto-increment flag,
// sub-addresses of the GPIO block, inputs from pins, outputs and polarity, the reset calls, the
// Device ID and the alert response.

#include "support/BareBus.h"

#include "emulator/chips/alertResponder.h"
#include "emulator/chips/flaggedExpanders.h"
#include "emulator/chips/ledDrivers.h"

namespace {
using Bytes = BareBus::Bytes;
using Bus = BareBus;
} // namespace

TEST_F(Bus, PairsMoveOnOnlyWithTheFlag) {
    auto& chip = add<FlaggedExpander>(0x20, "PCA9575");
    // Flag clear: the same register twice, port 1 keeps its value.
    ASSERT_TRUE(write(0x20, {0x0A, 0x12, 0x34}));
    EXPECT_EQ(chip.reg(10), 0x34);
    EXPECT_EQ(chip.reg(11), 0x00);
    // Flag set: both registers of the pair.
    ASSERT_TRUE(write(0x20, {0x8A, 0x12, 0x34}));
    EXPECT_EQ(chip.reg(10), 0x12);
    EXPECT_EQ(chip.reg(11), 0x34);
    EXPECT_EQ(readAt(0x20, 0x8A, 2), (Bytes{0x12, 0x34}));
    EXPECT_EQ(readAt(0x20, 0x0A, 2), (Bytes{0x12, 0x12}));
    // Bus-hold enable holds two bits a port; the inputs take no write.
    ASSERT_TRUE(write(0x20, {0x84, 0xFF, 0xFF}));
    EXPECT_EQ(chip.reg(4), 0x03);
    EXPECT_EQ(chip.reg(5), 0x03);
    ASSERT_TRUE(write(0x20, {0x00, 0x00}));
    EXPECT_EQ(readAt(0x20, 0x00, 1), (Bytes{0xFF}));
}

// The PCA9574 and PCA9575 (their reset call), the 40-bit parts (the general call's software
// reset) and the PCA9502's GPIO block (which has no reset) open at their maps' power-on values
// and come back to them from their reset, and writes to the map's read-only registers are
// dropped.
TEST_F(Bus, PowerOnValuesAndAccessAreTheMaps) {
    const auto resetCall = [](FlaggedExpander& chip) { chip.resetCall(); };
    const auto generalCall = [](FlaggedExpander& chip) { chip.softwareReset(); };
    const struct {
        const char* name;
        std::uint8_t address;
        RegisterRows map;
        void (*reset)(FlaggedExpander&);
    } chips[] = {
        {"PCA9574", 0x20, pca9574Map, resetCall},   {"PCA9575", 0x21, pca9575Map, resetCall},
        {"PCA9698", 0x22, pca9698Map, generalCall}, {"PCA9505", 0x23, pca9505Map, generalCall},
        {"PCA9506", 0x24, pca9506Map, generalCall}, {"PCA9502", 0x48, pca9502::Map, nullptr}};
    for (const auto& c : chips) {
        SCOPED_TRACE(c.name);
        auto& chip = add<FlaggedExpander>(c.address, c.name);
        EXPECT_TRUE(sameRegisters(chip.registerMap(), c.map));
        for (const RegisterDef& row : c.map)
            EXPECT_EQ(chip.reg(row.address), row.reset) << row.name;
        for (const RegisterDef& row : c.map)
            ASSERT_TRUE(write(c.address, {row.address, 0x5A}));
        for (const RegisterDef& row : c.map)
            if (!row.writable())
                EXPECT_EQ(chip.reg(row.address), row.reset) << row.name;
            else
                EXPECT_NE(chip.reg(row.address), row.reset) << row.name;
        if (!c.reset)
            continue;
        c.reset(chip);
        for (const RegisterDef& row : c.map)
            EXPECT_EQ(chip.reg(row.address), row.reset) << row.name;
    }
}

TEST_F(Bus, InputsAreLevelsThroughPolarityAndOutputsDrivePins) {
    auto& chip = add<FlaggedExpander>(0x20, "PCA9574");
    chip.setPin("IO0_7", false);
    EXPECT_EQ(readAt(0x20, 0x00, 1), (Bytes{0x7F}));
    ASSERT_TRUE(write(0x20, {0x01, 0x01})); // polarity of pin 0
    EXPECT_EQ(readAt(0x20, 0x00, 1), (Bytes{0x7E}));
    ASSERT_TRUE(write(0x20, {0x85, 0x00, 0x00, 0xF0})); // output, mask, read-only status
    ASSERT_TRUE(write(0x20, {0x04, 0xF0}));             // pins 3-0 outputs
    ASSERT_TRUE(write(0x20, {0x05, 0x0A}));
    EXPECT_EQ(chip.pin("IO0_1"), true);
    EXPECT_EQ(chip.pin("IO0_0"), false);
    EXPECT_EQ(chip.input(0), 0x7B); // 7A with pin 0 inverted
    EXPECT_FALSE(chip.setPin("IO1_0", true));
    // Read All from 80h: eight registers.
    EXPECT_EQ(readAt(0x20, 0x80, 8)->size(), 8u);
}

TEST_F(Bus, GpioBlockAtRegisterTimesEight) {
    auto& chip = add<FlaggedExpander>(0x48, "PCA9502");
    chip.setPin("GPIO2", false);
    EXPECT_EQ(readAt(0x48, 0x58, 1), (Bytes{0xFB}));
    ASSERT_TRUE(write(0x48, {0x50, 0x0F})); // GPIO 3-0 outputs
    ASSERT_TRUE(write(0x48, {0x5A, 0x05})); // channel bits ignored: IOState
    EXPECT_EQ(readAt(0x48, 0x58, 1), (Bytes{0xF5}));
    ASSERT_TRUE(write(0x48, {0x70, 0xFF}));
    EXPECT_EQ(chip.reg(0x70), 0x09);
    EXPECT_EQ(readAt(0x48, 0x58, 2), (Bytes{0xF5, 0xF5})); // no auto-increment
}

TEST_F(Bus, ResetCallAndGeneralCall) {
    auto& small = add<FlaggedExpander>(0x20, "PCA9574");
    auto& wide = add<FlaggedExpander>(0x21, "PCA9698");
    addReservedAddressResponders(bus);
    addLedResetCall(bus);
    ASSERT_TRUE(write(0x20, {0x05, 0xAA}));
    ASSERT_TRUE(write(0x21, {0x88, 0x11, 0x22}));
    ASSERT_TRUE(write(0x03, {0xA5, 0x5A}));
    EXPECT_EQ(small.reg(5), 0x00);
    EXPECT_EQ(wide.reg(0x08), 0x11); // the 40-bit part takes the general call instead
    ASSERT_TRUE(write(0x00, {0x06}));
    EXPECT_EQ(wide.reg(0x08), 0x00);
    EXPECT_EQ(wide.reg(0x29), 0x80);
}

TEST_F(Bus, FortyBitBanksIdAndAlert) {
    auto& chip = add<FlaggedExpander>(0x21, "PCA9698");
    add<FlaggedExpander>(0x20, "PCA9505");
    addReservedAddressResponders(bus);
    addAlertResponder(bus);
    chip.setPin("IO4_0", false);
    EXPECT_EQ(readAt(0x21, 0x80, 5), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
    ASSERT_TRUE(write(0x21, {0x98, 0x00, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(write(0x21, {0x88, 1, 2, 3, 4, 5}));
    EXPECT_EQ(readAt(0x21, 0x80, 5), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(readAt(0x21, 0x28, 1), (Bytes{0xFF}));
    EXPECT_FALSE(write(0x20, {0x28})); // no OUTCONF on the PCA9505
    // Device ID of the chip named after F8h.
    ASSERT_TRUE(write(0x7C, {0x42}, false));
    EXPECT_EQ(read(0x7C, 3), (Bytes{0x00, 0x0A, 0x40}));
    // The alert response: nobody until MODE bit 4 is set.
    EXPECT_FALSE(read(0x0C, 1));
    ASSERT_TRUE(write(0x21, {0x2A, 0x12}));
    EXPECT_EQ(read(0x0C, 1), (Bytes{0x42}));
}
