// The SPI program's status table and pipe table.

#include "link/AdapterLink.h"
#include "link/StatusTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks that the SPI program's status table gives each listed code its centred, coloured panel
// text and holds no other row, and that codes missing from it show nothing while the I2C table
// answers every code from 0 to 255. It then checks where the product-id ranges of the SPI pipe
// table start and stop, with the I2C table reaching further.
TEST(SpiStatusTable, EveryRowAndTheCodesWithoutOne) {
    const struct {
        int code;
        const char* text;
        const char* colour;
    } rows[] = {
        {0, "Transmission successful", "clGreen"},
        {1, "Address not acknowledged", "clRed"},
        {2, "Data not acknowledged", "clRed"},
        {3, "Read acknowledge corrupted", "clRed"},
        {4, "SCL/SDA stuck low", "clRed"},
        {7, "Arbitration Lost", "clRed"},
        {8, "I\u00b2C Time-Out", "clRed"},
        {64, "Write and Verify Successful", "clGreen"},
        {65, "Verification Successful", "clGreen"},
        {72, "Invalid Text File", "clRed"},
        {73, "Verification not completed", "clRed"},
        {74, "SPI Transmission Complete", "clGreen"},
        {114, "Device Driver not running", "clRed"},
        {117, "System Registry Error", "clRed"},
        {128, "SCL stuck low", "clRed"},
        {153, "Verification Error", "clRed"},
        {170, "No Hardware Connected", "clRed"},
        {255, "Hardware Not Detected", "clRed"},
    };
    // shows() tells whether a code has a row. panelText() wraps the row's text in the centred FONT
    // html of a status panel, so each row is compared against that whole string.
    const StatusTable& table = spiStatusTable();
    std::set<int> known;
    for (const auto& row : rows) {
        const auto code = static_cast<TAdapterStatus>(row.code);
        EXPECT_TRUE(table.shows(code)) << row.code;
        EXPECT_EQ(table.panelText(code), std::string("<P align=\"center\"><FONT color=\"") +
                                             row.colour + "\">" + row.text + "</FONT>")
            << "code " << row.code;
        // The codes collected here are not read again; the size check below is what rules out
        // extra rows.
        known.insert(row.code);
    }
    // The loop above only looks up the listed codes, so an extra row would pass it unseen;
    // comparing the entry count catches that.
    EXPECT_EQ(table.entries().size(), std::size(rows)); // no row more than these
    // Codes of the I2C program's table that do not exist here, and codes of neither.
    for (const int code : {5, 9, 11, 80, 81, 82, 96, 101, 254}) {
        // A code without a row is not shown, and its panel text is the empty string rather than a
        // fallback text.
        EXPECT_FALSE(table.shows(static_cast<TAdapterStatus>(code))) << code;
        EXPECT_EQ(table.panelText(static_cast<TAdapterStatus>(code)), "") << code;
    }
    // The I2C table still has its fallback for every code.
    for (int code = 0; code < 256; ++code)
        EXPECT_TRUE(i2cStatusTable().shows(static_cast<TAdapterStatus>(code)));
}

TEST(SpiPipes, SecondRangeEndsAt2005) {
    const struct {
        std::uint32_t productId;
        bool known;
        std::uint32_t read, write;
    } cases[] = {
        {0x1000, true, 0x82, 0x02}, {0x2001, true, 0x82, 0x02}, {0x2002, false, 7, 8},
        {0x2003, true, 0x83, 0x03}, {0x2005, true, 0x83, 0x03}, {0x2006, false, 7, 8},
        {0x2009, false, 7, 8},      {0x200C, true, 0x83, 0x03}, {0xF297, true, 0x82, 0x02},
        {0xF299, true, 0x82, 0x02}, {0xF29A, false, 7, 8},
    };
    for (const auto& c : cases) {
        // The pipes start at 7 and 8 so that the unknown cases can prove pipesFor leaves both
        // untouched when it returns false.
        std::uint32_t read = 7, write = 8;
        // pipesFor returns true and fills both pipes only for a product id inside one of the
        // table's ranges. For example, 0x2003 to 0x2005 gives 0x83 and 0x03, while 0x2006 leaves 7
        // and 8.
        EXPECT_EQ(AdapterLink::pipesFor(spiPipeTable(), c.productId, read, write), c.known)
            << std::hex << c.productId;
        EXPECT_EQ(read, c.read) << std::hex << c.productId;
        EXPECT_EQ(write, c.write) << std::hex << c.productId;
    }
    // The I2C program's table reaches 0x2009.
    std::uint32_t read = 0, write = 0;
    // The overload without a table looks in the I2C program's table, where 0x2009, unknown to the
    // SPI table, is found.
    EXPECT_TRUE(AdapterLink::pipesFor(0x2009, read, write));
}
