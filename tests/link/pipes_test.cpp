/*
 * Checks how the link picks the read and write pipes for a product id, that the active adapter of
 * a recording link takes the pipes of its product, and the vendor and product ids of the table the
 * link matches adapters against.
 */
#include "link/AdapterLink.h"
#include "support/RecordingKit.h"

#include <gtest/gtest.h>

TEST(Pipes, ByProductId) {
    const struct {
        std::uint32_t productId;
        bool known;
        std::uint32_t read, write;
    } cases[] = {
        {0x2000, true, 0x82, 0x02}, {0x2001, true, 0x82, 0x02}, {0x1000, true, 0x82, 0x02},
        {0x2003, true, 0x83, 0x03}, {0x2009, true, 0x83, 0x03}, {0x200C, true, 0x83, 0x03},
        {0xF297, true, 0x82, 0x02}, {0xF299, true, 0x82, 0x02}, {0x2002, false, 7, 8},
        {0x200A, false, 7, 8},      {0x0FFF, false, 7, 8},
    };
    for (const auto& c : cases) {
        // Starting at 7 and 8 shows what pipesFor does with an unknown product: it returns false
        // and leaves both outputs alone, so 0x2002 keeps 7 and 8, while 0x2003 gives 0x83 and
        // 0x03.
        std::uint32_t read = 7, write = 8;
        EXPECT_EQ(AdapterLink::pipesFor(c.productId, read, write), c.known) << c.productId;
        EXPECT_EQ(read, c.read) << std::hex << c.productId;
        EXPECT_EQ(write, c.write) << std::hex << c.productId;
    }
}

TEST(Pipes, ActiveAdapterTakesThePipesOfItsProduct) {
    RecordingLink r; // product 0x2000 active: 0x82/0x02
    EXPECT_EQ(r.link.readPipe(), 0x82u);
    EXPECT_EQ(r.link.writePipe(), 0x02u);
}

TEST(MatchTable, ThreeAdapters) {
    const auto& table = AdapterLink::matchTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].vendorId, 0x04CC);
    EXPECT_EQ(table[0].productId, 0xF297);
    EXPECT_EQ(table[1].vendorId, 0x18E4);
    EXPECT_EQ(table[1].productId, 0x2000);
    EXPECT_EQ(table[2].vendorId, 0x18E4);
    EXPECT_EQ(table[2].productId, 0x2003);
}
