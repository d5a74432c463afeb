#pragma once
// The memory windows' image file dialogs and texts as a table, for Kelmora's I2C memory windows
// and Pardune's SPI memory windows: one row per window class and program. The windows look up
// their row and take from it the dialog names and titles, the filter, the format of each filter
// index, the default extensions, the .mem variant and the texts they show after a read.

#include "images/MemImageTypes.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace MemImage {

inline constexpr std::string_view kFilterAll =
    "bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|mem files (*.mem)|*.mem|csv files "
    "(*.csv)|*.csv";
inline constexpr std::string_view kFilterBinCsv = "bin files (*.bin)|*.bin|csv files (*.csv)|*.csv";
inline constexpr std::string_view kFilterBin = "bin files (*.bin)|*.bin";
inline constexpr std::string_view kSaveTitle = "Save EEPROM Data As";

// Texts the windows show after a read: the .hex reader's refusals (red on the I2C windows, white
// on red on the SPI EEPROM window) and the large .mem reader's size notes.
inline constexpr std::string_view kInvalidHexFile =
    "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>";
inline constexpr std::string_view kInvalidHexFileBlank =
    "<P align=\"center\"><FONT color=\"clRed\"> Invalid Hex File</FONT>";
inline constexpr std::string_view kInvalidHexAddress =
    "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File Address</FONT>";
inline constexpr std::string_view kSpiInvalidHexFile =
    "<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT color=\"clWhite\"> Invalid Hex File</FONT>";
inline constexpr std::string_view kSpiInvalidHexAddress =
    "<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT color=\"clWhite\"> Invalid Hex File "
    "Address</FONT>";
inline constexpr std::string_view kBiggerThanDevice = "Data file bigger than device.";
inline constexpr std::string_view kTooLarge = "Data file too large";
inline constexpr std::string_view kFailedToOpen = "Failed to open or create file";

struct WindowFiles {
    Program program;
    std::string_view window;     // "TfrmSmallEE"
    std::string_view openDialog; // objectName of the open dialog
    std::string_view openTitle;
    std::string_view saveDialog;                  // empty: the window has no Save As
    std::string_view filter;                      // VCL form "description|pattern|..."
    std::array<std::optional<Format>, 4> formats; // by filter index 1 to 4
    std::string_view openDefaultExt;              // at start; empty: none
    std::string_view saveDefaultExt;
    bool openTypeChange; // the dialog has a type-change handler (default extension follows type)
    bool saveTypeChange;
    std::optional<MemVariant> mem;       // the .mem variant when index 3 is offered
    std::string_view hexInvalidFileText; // MessagePanel text; empty: none shown
    std::string_view hexInvalidAddressText;
    std::string_view memBiggerText; // box text when a .mem file is for a larger device

    // "Save EEPROM Data As" for every save dialog; empty when the window has none.
    constexpr std::string_view saveTitle() const {
        return saveDialog.empty() ? std::string_view{} : kSaveTitle;
    }
};

// Every window of both programs that reads or writes image files.
std::span<const WindowFiles> windowFiles();

// The row of `window` in `program`, or nullptr.
const WindowFiles* findWindowFiles(Program program, std::string_view window);

// The format of a filter index (1-based) of a window's dialogs; nullopt outside the filter.
std::optional<Format> formatForFilterIndex(const WindowFiles& files, int filterIndex);
// The filter index (1-based) of a format, 0 when the window does not offer it.
int filterIndexFor(const WindowFiles& files, Format format);

// A VCL filter ("bin files (*.bin)|*.bin|...") as a QFileDialog name filter list
// ("bin files (*.bin);;hex files (*.hex);;..."): the descriptions, which carry their patterns.
std::string qtNameFilters(std::string_view vclFilter);

// Why a window that has no .hex reader does not read a file whose name says it holds Intel HEX
// text, which its other readers would take as image bytes: "it is an Intel HEX file; this window
// reads .bin and .csv files". Empty when the window reads the file.
std::string notReadHere(const WindowFiles& files, std::string_view fileName);

// The MessagePanel text a window shows after a .hex read (empty when none): the invalid-file
// text for InvalidHexLine and the other record faults, the address text for InvalidHexAddress.
std::string_view hexMessageText(const WindowFiles& files, const ReadResult& result);

} // namespace MemImage
