// The simulated I/O expanders on a bare bus: register pointers and pairs, input = pins XOR
// polarity, quasi-bidirectional ports (latch AND external drive), the Device ID read at the
// reserved address and the general call's software reset.

#include "support/BareBus.h"

#include "emulator/chips/expanders.h"

namespace {
using Bytes = BareBus::Bytes;
using Bus = BareBus;
} // namespace

TEST_F(Bus, FourRegisterInputIsPinsXorPolarityAndOutputsDrivePins) {
    auto& chip = add<FourRegisterExpander>(0x20, "PCA9554");
    chip.setPin("IO7", false);
    ASSERT_TRUE(write(0x20, {0x00}, false));
    EXPECT_EQ(read(0x20, 2), (Bytes{0x7F, 0x7F})); // the pointer stays on an 8-bit part
    ASSERT_TRUE(write(0x20, {0x02, 0x81}));        // polarity
    ASSERT_TRUE(write(0x20, {0x00}, false));
    EXPECT_EQ(read(0x20, 1), (Bytes{0xFE}));
    ASSERT_TRUE(write(0x20, {0x01, 0x00})); // outputs low ...
    ASSERT_TRUE(write(0x20, {0x03, 0xF0})); // ... on pins 3-0
    EXPECT_EQ(chip.pin("IO0"), false);
    EXPECT_EQ(chip.reg(0), 0xF1);      // pins 70 inverted by 81
    EXPECT_FALSE(write(0x20, {0x04})); // no register 4
    EXPECT_FALSE(chip.setPin("IO8", true));
}

TEST_F(Bus, FourBitPartReadsUnusedInputBitsHigh) {
    auto& chip = add<FourRegisterExpander>(0x41, "PCA9536");
    chip.setPin("IO1", false);
    EXPECT_EQ(chip.reg(0), 0xFD);
    EXPECT_FALSE(chip.setPin("IO4", false));
}

TEST_F(Bus, SixteenBitPartsMoveThroughRegisterPairs) {
    auto& chip = add<FourRegisterExpander>(0x74, "PCA9539");
    ASSERT_TRUE(write(0x74, {0x04, 0x0F, 0xF0, 0x11}));
    EXPECT_EQ(chip.reg(4), 0x11); // the third byte goes back to the first of the pair
    EXPECT_EQ(chip.reg(5), 0xF0);
    chip.setPin("IO1_0", false);
    ASSERT_TRUE(write(0x74, {0x00}, false));
    EXPECT_EQ(read(0x74, 3), (Bytes{0xEE, 0x0E, 0xEE})); // FF ^ 11, FE ^ F0
}

TEST_F(Bus, PowerOnValuesFollowThePart) {
    auto& pca9557 = add<FourRegisterExpander>(0x18, "PCA9557");
    EXPECT_EQ(pca9557.reg(1), 0x00);
    EXPECT_EQ(pca9557.reg(2), 0xF0);
    EXPECT_EQ(pca9557.reg(3), 0xFF);
}

TEST_F(Bus, QuasiPortsReadLatchAndDrive) {
    auto& chip = add<QuasiExpander>(0x11, "PCA9671");
    ASSERT_TRUE(write(0x11, {0x12, 0x34, 0x56}));
    EXPECT_EQ(chip.latch(), 0x3456); // port 0, port 1, port 0 again
    chip.setPin("P2", false);
    EXPECT_EQ(read(0x11, 3), (Bytes{0x52, 0x34, 0x52}));
    EXPECT_EQ(chip.pin("P4"), true);
    EXPECT_FALSE(chip.setPin("P16", false));
}

TEST_F(Bus, DeviceIdAndSoftwareReset) {
    auto& pca9670 = add<QuasiExpander>(0x10, "PCA9670");
    auto& pcf8574 = add<QuasiExpander>(0x27, "PCF8574");
    addReservedAddressResponders(bus);
    // F8, the chip's own address, repeated START, F9, three bytes and round again.
    ASSERT_TRUE(write(0x7C, {0x20}, false));
    EXPECT_EQ(read(0x7C, 4), (Bytes{0x00, 0x08, 0x00, 0x00}));
    EXPECT_FALSE(write(0x7C, {0x4E}));      // no ID at the PCF8574
    EXPECT_EQ(read(0x7C, 1), std::nullopt); // nor without naming a chip
    ASSERT_TRUE(write(0x10, {0x00}));
    ASSERT_TRUE(write(0x27, {0x00}));
    ASSERT_TRUE(write(0x00, {0x06}));
    EXPECT_EQ(pca9670.latch() & 0xFF, 0xFF);
    EXPECT_EQ(pcf8574.latch() & 0xFF, 0x00); // the PCF8574 takes no reset
}

TEST(ExpanderBench, DefaultBenchNamesEveryModel) {
    VirtualClock clock;
    for (const auto& type : fourRegisterExpanderTypes())
        EXPECT_TRUE(makeChip(type.name, clock)) << type.name;
    for (const auto& type : quasiExpanderTypes())
        EXPECT_TRUE(makeChip(type.name, clock)) << type.name;
}
