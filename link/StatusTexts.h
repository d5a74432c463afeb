#pragma once
// Status codes of bus transactions and the coloured texts the status bar shows for them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

using TAdapterStatus = std::uint8_t;

// Codes the programs set themselves.
namespace Status {
constexpr TAdapterStatus Success = 0;
constexpr TAdapterStatus AddressNack = 1;
constexpr TAdapterStatus DataNack = 2;
constexpr TAdapterStatus SentWithNoAck = 11;
constexpr TAdapterStatus WriteAndVerifySuccessful = 64;
constexpr TAdapterStatus VerificationSuccessful = 65;
constexpr TAdapterStatus InvalidTextFile = 72;
constexpr TAdapterStatus VerificationNotCompleted = 73;
constexpr TAdapterStatus SpiTransmissionComplete = 74;
constexpr TAdapterStatus VerificationError = 153;
constexpr TAdapterStatus NoHardwareConnected = 170;
constexpr TAdapterStatus HardwareNotDetected = 255;
} // namespace Status

struct StatusEntry {
    TAdapterStatus code;
    std::string_view text;   // UTF-8, exactly as shown
    std::string_view colour; // colour name of the FONT tag: clGreen, clRed, clWhite, ...
};

// A program's table of status texts; codes not listed take the fallback entry, or, in a table
// without one, have no text (the status display then leaves its text as it was).
class StatusTable {
public:
    constexpr StatusTable(std::span<const StatusEntry> entries, StatusEntry fallback)
        : entries_(entries), fallback_(fallback), hasFallback_(true) {}
    constexpr explicit StatusTable(std::span<const StatusEntry> entries)
        : entries_(entries), fallback_{0, {}, {}}, hasFallback_(false) {}

    // True when `code` has a text (its row, or the fallback).
    bool shows(TAdapterStatus code) const;
    StatusEntry lookup(TAdapterStatus code) const;
    // The panel text: <P align="center"><FONT color="clGreen">Transmission successful</FONT>;
    // empty for a code without a text.
    std::string panelText(TAdapterStatus code) const;
    std::span<const StatusEntry> entries() const { return entries_; }

private:
    std::span<const StatusEntry> entries_;
    StatusEntry fallback_;
    bool hasFallback_;
};

// The I2C program's table.
const StatusTable& i2cStatusTable();
// The SPI program's table: no fallback.
const StatusTable& spiStatusTable();

// A centred paragraph with the text in a FONT tag of the given colour name; the FONT tag is
// closed, the paragraph tag is not.
std::string panelHtml(std::string_view colour, std::string_view text);
