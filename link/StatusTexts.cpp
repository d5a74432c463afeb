/*
 * Holds each program's status table as a constant array of code, text and colour name, and
 * implements the lookups the status display uses. A table is a view over its array plus an
 * optional fallback entry. shows decides whether a code gets any text, lookup finds the row by a
 * linear scan or builds one from the fallback, and panelText combines the two and wraps the result
 * with panelHtml. Because the I2C table has a fallback, every code from 0 to 255 produces text.
 * The SPI table has none, so codes it does not list produce an empty string.
 */
#include "link/StatusTexts.h"

#include <array>

namespace {
constexpr std::array i2cEntries{
    StatusEntry{0, "Transmission successful", "clGreen"},
    StatusEntry{1, "Address not acknowledged", "clRed"},
    StatusEntry{2, "Data not acknowledged", "clRed"},
    StatusEntry{3, "Read acknowledge corrupted", "clRed"},
    StatusEntry{4, "SCL/SDA stuck low", "clRed"},
    StatusEntry{7, "Arbitration Lost", "clRed"},
    StatusEntry{8, "I\u00b2C Time-Out", "clRed"},
    StatusEntry{9, "I\u00b2C Time-Out with no START", "clRed"},
    StatusEntry{11, "Message sent with no Ack", "clRed"},
    StatusEntry{64, "Write and Verify Successful", "clWhite"},
    StatusEntry{65, "Verification Successful", "clGreen"},
    StatusEntry{72, "Invalid Text File", "clRed"},
    StatusEntry{80, " Data sent to GPIO ", "clGreen"},
    StatusEntry{81, " GPIO Configured ", "clGreen"},
    StatusEntry{82, " Data received from GPIO ", "clGreen"},
    StatusEntry{96, " Slave Mode ", "clGreen"},
    StatusEntry{97, " Master Mode ", "clGreen"},
    StatusEntry{98, " Slave Mode - Idle ", "clGreen"},
    StatusEntry{99, " Slave Size Set Successfully ", "clGreen"},
    StatusEntry{100, " Slave Buffer Initialized ", "clGreen"},
    StatusEntry{101, " Slave Read Complete ", "clGreen"},
    StatusEntry{114, "Device Driver not running", "clRed"},
    StatusEntry{117, "System Registry Error", "clRed"},
    StatusEntry{128, "Unsupported Function", "clRed"},
    StatusEntry{153, "Verification Error", "clRed"},
    StatusEntry{170, "No Hardware Connected", "clRed"},
    StatusEntry{255, "Hardware Not Detected", "clRed"},
};
// Codes missing from the list above, such as 5 or 10, show as Unspecified error in red.
constexpr StatusTable i2cTable{i2cEntries, StatusEntry{0, "Unspecified error", "clRed"}};

constexpr std::array spiEntries{
    StatusEntry{0, "Transmission successful", "clGreen"},
    StatusEntry{1, "Address not acknowledged", "clRed"},
    StatusEntry{2, "Data not acknowledged", "clRed"},
    StatusEntry{3, "Read acknowledge corrupted", "clRed"},
    StatusEntry{4, "SCL/SDA stuck low", "clRed"},
    StatusEntry{7, "Arbitration Lost", "clRed"},
    StatusEntry{8, "I\u00b2C Time-Out", "clRed"},
    StatusEntry{64, "Write and Verify Successful", "clGreen"},
    StatusEntry{65, "Verification Successful", "clGreen"},
    StatusEntry{72, "Invalid Text File", "clRed"},
    StatusEntry{73, "Verification not completed", "clRed"},
    StatusEntry{74, "SPI Transmission Complete", "clGreen"},
    StatusEntry{114, "Device Driver not running", "clRed"},
    StatusEntry{117, "System Registry Error", "clRed"},
    StatusEntry{128, "SCL stuck low", "clRed"},
    StatusEntry{153, "Verification Error", "clRed"},
    StatusEntry{170, "No Hardware Connected", "clRed"},
    StatusEntry{255, "Hardware Not Detected", "clRed"},
};
// Without a fallback, SPI codes that are not listed, such as 9 or 11, give no panel text.
constexpr StatusTable spiTable{spiEntries};
} // namespace

// With a fallback every code shows, so the scan is needed only for a table without one.
bool StatusTable::shows(TAdapterStatus code) const {
    if (hasFallback_)
        return true;
    for (const StatusEntry& entry : entries_)
        if (entry.code == code)
            return true;
    return false;
}

StatusEntry StatusTable::lookup(TAdapterStatus code) const {
    for (const StatusEntry& entry : entries_)
        if (entry.code == code)
            return entry;
    // The fallback is copied with the requested code put in, so an unlisted code comes back as
    // itself with the fallback's text and colour. In a table without a fallback, that text and
    // colour are empty.
    StatusEntry other = fallback_;
    other.code = code;
    return other;
}

std::string StatusTable::panelText(TAdapterStatus code) const {
    // Checked before lookup so that a table without a fallback returns an empty string instead of
    // a FONT tag around empty text.
    if (!shows(code))
        return {};
    const StatusEntry entry = lookup(code);
    return panelHtml(entry.colour, entry.text);
}

const StatusTable& i2cStatusTable() {
    return i2cTable;
}

const StatusTable& spiStatusTable() {
    return spiTable;
}

std::string panelHtml(std::string_view colour, std::string_view text) {
    std::string html = "<P align=\"center\"><FONT color=\"";
    html += colour;
    html += "\">";
    html += text;
    html += "</FONT>";
    return html;
}
