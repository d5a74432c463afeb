// The simulated non-volatile register chips on a bare bus: EEPROM bytes, modes, the multiplexer
// input and the write-protect pin.

#include "support/BareBus.h"

#include "emulator/chips/nonVolatileRegisters.h"

namespace {
using Bytes = BareBus::Bytes;
using Bus = BareBus;
} // namespace

TEST_F(Bus, NonVolatileRegisters) {
    auto& latch = add<NonVolatileChip>(0x4E, "PCA8550");
    auto& quad = add<NonVolatileChip>(0x4F, "PCA9561");
    auto& dual = add<NonVolatileChip>(0x4C, "PCA9560");
    ASSERT_TRUE(write(0x4E, {0xFF}));
    EXPECT_EQ(latch.eeprom(0), 0x1F);
    EXPECT_EQ(read(0x4E, 1), (Bytes{0x1F}));
    ASSERT_TRUE(write(0x4F, {0x02, 0x2A}));
    EXPECT_EQ(readAt(0x4F, 0x02, 1), (Bytes{0x2A}));
    ASSERT_TRUE(write(0x4F, {0xF2}));
    EXPECT_EQ(quad.mode(), 0xF2);
    quad.setPin("MUX_IN_A", false);
    EXPECT_EQ(readAt(0x4F, 0xFF, 1), (Bytes{0x3E}));
    EXPECT_FALSE(write(0x4F, {0x04})); // no register 4
    ASSERT_TRUE(write(0x4C, {0x00, 0x12, 0x34}));
    EXPECT_EQ(readAt(0x4C, 0x00, 2), (Bytes{0x12, 0x34}));
    ASSERT_TRUE(write(0x4C, {0xFE}));
    EXPECT_EQ(dual.mode(), 0xFE);
    EXPECT_FALSE(dual.setPin("MUX_IN_F", false)); // five inputs
    // Write protect: EEPROM bytes refused, modes and reads go on.
    ASSERT_TRUE(dual.setPin("WP", true));
    EXPECT_FALSE(write(0x4C, {0x01, 0x3F}));
    EXPECT_EQ(dual.eeprom(1), 0x34);
    ASSERT_TRUE(write(0x4C, {0xF8}));
    EXPECT_EQ(readAt(0x4C, 0x00, 1), (Bytes{0x12}));
    EXPECT_FALSE(latch.setPin("WP", true)); // the PCA8550 has none
}

// The PCA9560 and PCA9561 open at their maps' power-on values and take writes to the map's
// writable registers only; the PCA8550 and PCA9559 have no register array and serve no map.
TEST_F(Bus, PowerOnValuesAndAccessAreTheMaps) {
    const struct {
        const char* name;
        std::uint8_t address;
        bool mapped;
    } chips[] = {{"PCA8550", 0x4E, false},
                 {"PCA9559", 0x4D, false},
                 {"PCA9560", 0x4C, true},
                 {"PCA9561", 0x4F, true}};
    for (const auto& c : chips) {
        SCOPED_TRACE(c.name);
        auto& chip = add<NonVolatileChip>(c.address, c.name);
        const RegisterRows map = chip.registerMap();
        EXPECT_EQ(!map.empty(), c.mapped);
        for (const RegisterDef& row : map)
            EXPECT_EQ(readAt(c.address, row.address, 1), Bytes{std::uint8_t(row.reset)})
                << row.name;
        for (const RegisterDef& row : map)
            EXPECT_EQ(write(c.address, {row.address, 0x15}), row.writable()) << row.name;
        for (const RegisterDef& row : map)
            EXPECT_EQ(readAt(c.address, row.address, 1),
                      Bytes{std::uint8_t(row.writable() ? 0x15 : row.reset)})
                << row.name;
    }
}
