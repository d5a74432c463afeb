/*
 * Checks the I2C program's status table code by code. Codes with a row give their own text and
 * colour in the centred FONT html of the status panel, and codes outside the table give a red
 * "Unspecified error". panelHtml is checked on its own to build the same html from any colour and
 * text.
 */
#include "link/StatusTexts.h"

#include <gtest/gtest.h>

TEST(StatusTexts, EveryCodeOfTheTable) {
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
        {9, "I\u00b2C Time-Out with no START", "clRed"},
        {11, "Message sent with no Ack", "clRed"},
        {64, "Write and Verify Successful", "clWhite"},
        {65, "Verification Successful", "clGreen"},
        {72, "Invalid Text File", "clRed"},
        {80, " Data sent to GPIO ", "clGreen"},
        {81, " GPIO Configured ", "clGreen"},
        {82, " Data received from GPIO ", "clGreen"},
        {96, " Slave Mode ", "clGreen"},
        {97, " Master Mode ", "clGreen"},
        {98, " Slave Mode - Idle ", "clGreen"},
        {99, " Slave Size Set Successfully ", "clGreen"},
        {100, " Slave Buffer Initialized ", "clGreen"},
        {101, " Slave Read Complete ", "clGreen"},
        {114, "Device Driver not running", "clRed"},
        {117, "System Registry Error", "clRed"},
        {128, "Unsupported Function", "clRed"},
        {153, "Verification Error", "clRed"},
        {170, "No Hardware Connected", "clRed"},
        {255, "Hardware Not Detected", "clRed"},
        // Codes outside the table.
        {5, "Unspecified error", "clRed"},
        {6, "Unspecified error", "clRed"},
        {10, "Unspecified error", "clRed"},
        {12, "Unspecified error", "clRed"},
        {254, "Unspecified error", "clRed"},
    };
    // The same table serves the rows with their own text and the codes that fall back to the
    // shared error text.
    const StatusTable& table = i2cStatusTable();
    for (const auto& row : rows) {
        // The expected string is built here rather than by panelHtml, so a fault in that builder
        // cannot hide a wrong table. The spaces around some texts are part of the expected
        // strings.
        const std::string expected = std::string("<P align=\"center\"><FONT color=\"") +
                                     row.colour + "\">" + row.text + "</FONT>";
        // Casting the int code to TAdapterStatus reaches codes with no row, such as 5 or 254,
        // through the same call as listed ones.
        EXPECT_EQ(table.panelText(static_cast<TAdapterStatus>(row.code)), expected)
            << "code " << row.code;
    }
}

TEST(StatusTexts, ExactPanelTextOfSuccess) {
    // Spelled out once in full, so the exact html shape is pinned down and not only matched
    // against a string built the same way.
    EXPECT_EQ(i2cStatusTable().panelText(0),
              "<P align=\"center\"><FONT color=\"clGreen\">Transmission successful</FONT>");
    // panelHtml takes any text and colour, not only those of status rows; here it is a gray clock
    // text like the ClockPanel's start text.
    EXPECT_EQ(panelHtml("clGray", "100 kHz"),
              "<P align=\"center\"><FONT color=\"clGray\">100 kHz</FONT>");
}
