/*
 * Holds the file dialog table of both programs as constant data and answers lookups on it: a row
 * by program and window class, the format at a 1-based filter index and back, a VCL filter turned
 * into a Qt name filter list, the reason a window without a .hex entry declines a .hex file, and
 * the message text to show after a .hex read. Every function only reads the table or a row it is
 * given. Each row's formats array follows the order of its filter string, so filter index i names
 * formats[i - 1].
 */
#include "images/ImageDialogs.h"

#include "images/MemImage.h"

namespace MemImage {

namespace {

// Slot order matches kFilterAll (bin, hex, mem, csv); a window with this array offers all four
// readers.
constexpr std::array<std::optional<Format>, 4> kAll{Format::Bin, Format::Hex, Format::Mem,
                                                    Format::Csv};
// Matches kFilterBinCsv: index 1 is .bin, index 2 is .csv, and indices 3 and 4 give nullopt, which
// also ends the list that notReadHere builds.
constexpr std::array<std::optional<Format>, 4> kBinCsv{Format::Bin, Format::Csv, std::nullopt,
                                                       std::nullopt};
constexpr std::array<std::optional<Format>, 4> kBinOnly{Format::Bin, std::nullopt, std::nullopt,
                                                        std::nullopt};

// The same class names (TfrmSmallEE, TfrmEEPROM) appear under both programs with different values,
// so a lookup must match the program as well as the name. An empty message text means the window
// shows no panel text for that case; mem is nullopt only where the formats array has no .mem slot.
constexpr std::array<WindowFiles, 8> kWindows{{
    // Kelmora: the four I2C memory windows
    {.program = Program::Kelmora,
     .window = "TfrmSmallEE",
     .openDialog = "opnSmallEEDialog",
     .openTitle = "Open EEPROM File",
     .saveDialog = "savSmallEE",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = "hex",
     .saveDefaultExt = "mem",
     .openTypeChange = false,
     .saveTypeChange = false,
     .mem = MemVariant::Small,
     .hexInvalidFileText = {},
     .hexInvalidAddressText = {},
     .memBiggerText = {}},
    {.program = Program::Kelmora,
     .window = "TfrmSmallRAM",
     .openDialog = "opnSmallRAMDialog",
     .openTitle = "Open Data File",
     .saveDialog = "savSmallRAM",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = "mem",
     .saveDefaultExt = "mem",
     .openTypeChange = false,
     .saveTypeChange = false,
     .mem = MemVariant::Small,
     .hexInvalidFileText = kInvalidHexFile,
     .hexInvalidAddressText = kInvalidHexAddress,
     .memBiggerText = {}},
    {.program = Program::Kelmora,
     .window = "TfrmEEPROM",
     .openDialog = "opnEEPROM",
     .openTitle = "Open EEPROM File",
     .saveDialog = "savEEDialog",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = {},
     .saveDefaultExt = "mem",
     .openTypeChange = true,
     .saveTypeChange = false,
     .mem = MemVariant::LargeKelmora,
     .hexInvalidFileText = kInvalidHexFileBlank,
     .hexInvalidAddressText = kInvalidHexAddress,
     .memBiggerText = kBiggerThanDevice},
    {.program = Program::Kelmora,
     .window = "TfrmLargeRAM",
     .openDialog = "opnLargeRAM",
     .openTitle = "Open Data File",
     .saveDialog = "savLargeRAMDialog",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = {},
     .saveDefaultExt = "mem",
     .openTypeChange = true,
     .saveTypeChange = true,
     .mem = MemVariant::LargeKelmora,
     .hexInvalidFileText = kInvalidHexFile,
     .hexInvalidAddressText = kInvalidHexAddress,
     .memBiggerText = kBiggerThanDevice},
    // Pardune: the SPI memory windows; every dialog starts with "hex".
    {.program = Program::Pardune,
     .window = "TfrmSmallEE",
     .openDialog = "opnSmallEEDialog",
     .openTitle = "Open EEPROM File",
     .saveDialog = "savSmallEE",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = "hex",
     .saveDefaultExt = "hex",
     .openTypeChange = false,
     .saveTypeChange = false,
     .mem = MemVariant::Small,
     .hexInvalidFileText = {},
     .hexInvalidAddressText = {},
     .memBiggerText = {}},
    {.program = Program::Pardune,
     .window = "TfrmEEPROM",
     .openDialog = "opnEEPROM",
     .openTitle = "Open EEPROM File",
     .saveDialog = "savEEDialog",
     .filter = kFilterAll,
     .formats = kAll,
     .openDefaultExt = "hex",
     .saveDefaultExt = "hex",
     .openTypeChange = true,
     .saveTypeChange = true,
     .mem = MemVariant::LargePardune,
     .hexInvalidFileText = kSpiInvalidHexFile,
     .hexInvalidAddressText = kSpiInvalidHexAddress,
     .memBiggerText = kTooLarge},
    {.program = Program::Pardune,
     .window = "Tfrm3saEEPROM",
     .openDialog = "opnEEPROM",
     .openTitle = "Open EEPROM File",
     .saveDialog = "savEEDialog",
     .filter = kFilterBinCsv,
     .formats = kBinCsv,
     .openDefaultExt = "hex",
     .saveDefaultExt = "hex",
     .openTypeChange = false,
     .saveTypeChange = false,
     .mem = std::nullopt,
     .hexInvalidFileText = {},
     .hexInvalidAddressText = {},
     .memBiggerText = {}},
    {.program = Program::Pardune,
     .window = "TfrmLargeFlash",
     .openDialog = "opnEEPROM",
     .openTitle = "Open EEPROM File",
     .saveDialog = {},
     .filter = kFilterBin,
     .formats = kBinOnly,
     .openDefaultExt = "hex",
     .saveDefaultExt = {},
     .openTypeChange = false,
     .saveTypeChange = false,
     .mem = std::nullopt,
     .hexInvalidFileText = {},
     .hexInvalidAddressText = {},
     .memBiggerText = {}},
}};

} // namespace

std::span<const WindowFiles> windowFiles() {
    return kWindows;
}

// Linear scan with an exact, case-sensitive name match; the first row matching both program and
// window wins. The pointer refers into the static table, so it stays valid for the whole run.
const WindowFiles* findWindowFiles(Program program, std::string_view window) {
    for (const WindowFiles& w : kWindows) {
        if (w.program == program && w.window == window) {
            return &w;
        }
    }
    return nullptr;
}

// Rejects 0, negative indices and anything above 4. An in-range slot left empty also gives
// nullopt, for example index 3 on the Tfrm3saEEPROM row.
std::optional<Format> formatForFilterIndex(const WindowFiles& files, int filterIndex) {
    if (filterIndex < 1 || filterIndex > static_cast<int>(files.formats.size())) {
        return std::nullopt;
    }
    return files.formats[static_cast<std::size_t>(filterIndex - 1)];
}

// A nullopt slot never equals a format, so only offered formats match; the first match gives its
// slot plus one, for example Hex on a kAll row gives 2.
int filterIndexFor(const WindowFiles& files, Format format) {
    for (std::size_t i = 0; i < files.formats.size(); ++i) {
        if (files.formats[i] == format) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

// Parts between bars alternate description, pattern, description, starting with a description, and
// only descriptions are kept, joined by ";;". For example, kFilterBinCsv gives "bin files
// (*.bin);;csv files (*.csv)". An empty filter gives an empty string.
std::string qtNameFilters(std::string_view vclFilter) {
    std::string out;
    bool description = true;
    while (!vclFilter.empty()) {
        const auto bar = vclFilter.find('|');
        const std::string_view part = vclFilter.substr(0, bar);
        if (description) {
            if (!out.empty()) {
                out += ";;";
            }
            out += part;
        }
        description = !description;
        // The last part has no bar after it. Without this break, remove_prefix(npos + 1) would
        // wrap to 0 and the loop would never end.
        if (bar == std::string_view::npos) {
            break;
        }
        vclFilter.remove_prefix(bar + 1);
    }
    return out;
}

// Speaks only when the name says .hex and the row has no .hex slot. The offered list stops at the
// first empty slot: kBinCsv gives ".bin and .csv", and kBinOnly gives ".bin".
std::string notReadHere(const WindowFiles& files, std::string_view fileName) {
    if (formatFromFileName(fileName) != Format::Hex || filterIndexFor(files, Format::Hex) != 0) {
        return {};
    }
    std::string offered;
    for (std::size_t i = 0; i < files.formats.size() && files.formats[i]; ++i) {
        offered += (i == 0 ? "." : " and .") + std::string(extension(*files.formats[i]));
    }
    return "it is an Intel HEX file; this window reads " + offered + " files";
}

// The address error is tested first and gets its own text. Any other error that isInvalidHexFile
// accepts gets the file text. Rows whose texts are empty yield an empty view either way.
std::string_view hexMessageText(const WindowFiles& files, const ReadResult& result) {
    if (result.error == ReadError::InvalidHexAddress) {
        return files.hexInvalidAddressText;
    }
    if (isInvalidHexFile(result.error)) {
        return files.hexInvalidFileText;
    }
    return {};
}

} // namespace MemImage
