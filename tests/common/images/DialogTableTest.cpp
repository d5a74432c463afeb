// The windows' dialog table: Kelmora's I2C memory windows and Pardune's SPI memory windows.

#include "images/ImageDialogs.h"
#include "images/MemImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace MemImage;

// Each row's window must exist for Kelmora. All four share one save title, the four-type filter
// and the same mapping from 1-based filter index to format, but their dialog names, open titles
// and default extensions differ.
TEST(DialogTable, KelmoraWindows) {
    // One expected dialog setup per window. An empty openExt means the row expects no default
    // extension on the open dialog, as for TfrmEEPROM and TfrmLargeRAM.
    struct Row {
        const char* window;
        const char* openDialog;
        const char* openTitle;
        const char* saveDialog;
        const char* openExt;
        const char* saveExt;
    };
    const Row rows[] = {
        {"TfrmSmallEE", "opnSmallEEDialog", "Open EEPROM File", "savSmallEE", "hex", "mem"},
        {"TfrmSmallRAM", "opnSmallRAMDialog", "Open Data File", "savSmallRAM", "mem", "mem"},
        {"TfrmEEPROM", "opnEEPROM", "Open EEPROM File", "savEEDialog", "", "mem"},
        {"TfrmLargeRAM", "opnLargeRAM", "Open Data File", "savLargeRAMDialog", "", "mem"},
    };
    for (const Row& row : rows) {
        const WindowFiles* w = findWindowFiles(Program::Kelmora, row.window);
        // ASSERT_NE ends the test on a null, so the dereferences below never run on a missing row;
        // the streamed name says which window was missing.
        ASSERT_NE(w, nullptr) << row.window;
        EXPECT_EQ(w->openDialog, row.openDialog);
        EXPECT_EQ(w->openTitle, row.openTitle);
        EXPECT_EQ(w->saveDialog, row.saveDialog);
        // saveTitle() is a method, not a field; every listed window expects the same text, the RAM
        // windows included.
        EXPECT_EQ(w->saveTitle(), "Save EEPROM Data As");
        EXPECT_EQ(w->openDefaultExt, row.openExt);
        EXPECT_EQ(w->saveDefaultExt, row.saveExt);
        // The filter holds description|pattern pairs separated by '|', in the order bin, hex, mem,
        // csv.
        EXPECT_EQ(w->filter,
                  "bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|mem files (*.mem)|*.mem|csv "
                  "files (*.csv)|*.csv");
        // Indices count the pairs from 1: index 1 is the first pair (bin) and index 4 the last
        // (csv).
        EXPECT_EQ(formatForFilterIndex(*w, 1), Format::Bin);
        EXPECT_EQ(formatForFilterIndex(*w, 2), Format::Hex);
        EXPECT_EQ(formatForFilterIndex(*w, 3), Format::Mem);
        EXPECT_EQ(formatForFilterIndex(*w, 4), Format::Csv);
        // 0 and 5 lie outside the four pairs and give no format.
        EXPECT_EQ(formatForFilterIndex(*w, 0), std::nullopt);
        EXPECT_EQ(formatForFilterIndex(*w, 5), std::nullopt);
    }
    // Type-change handling differs per dialog: TfrmEEPROM has it on open only, TfrmLargeRAM on
    // save, TfrmSmallEE not on open. These lookups are dereferenced unchecked because the loop
    // above already asserted that each row exists.
    EXPECT_TRUE(findWindowFiles(Program::Kelmora, "TfrmEEPROM")->openTypeChange);
    EXPECT_FALSE(
        findWindowFiles(Program::Kelmora, "TfrmEEPROM")->saveTypeChange); // savEEDialog has none
    EXPECT_TRUE(findWindowFiles(Program::Kelmora, "TfrmLargeRAM")->saveTypeChange);
    EXPECT_FALSE(findWindowFiles(Program::Kelmora, "TfrmSmallEE")->openTypeChange);
}

TEST(DialogTable, ParduneWindows) {
    const WindowFiles* small = findWindowFiles(Program::Pardune, "TfrmSmallEE");
    const WindowFiles* eeprom = findWindowFiles(Program::Pardune, "TfrmEEPROM");
    const WindowFiles* sa3 = findWindowFiles(Program::Pardune, "Tfrm3saEEPROM");
    const WindowFiles* flash = findWindowFiles(Program::Pardune, "TfrmLargeFlash");
    ASSERT_TRUE(small && eeprom && sa3 && flash);
    // mem is the .mem variant a window uses; nullopt means the window offers no .mem type, which
    // the consistency test below ties to the filter.
    EXPECT_EQ(small->mem, MemVariant::Small);
    EXPECT_EQ(eeprom->mem, MemVariant::LargePardune);
    EXPECT_EQ(sa3->mem, std::nullopt);
    // With two pairs, only indices 1 and 2 give a format.
    EXPECT_EQ(sa3->filter, "bin files (*.bin)|*.bin|csv files (*.csv)|*.csv");
    EXPECT_EQ(formatForFilterIndex(*sa3, 1), Format::Bin);
    EXPECT_EQ(formatForFilterIndex(*sa3, 2), Format::Csv);
    EXPECT_EQ(formatForFilterIndex(*sa3, 3), std::nullopt);
    // filterIndexFor is the inverse of formatForFilterIndex; a format missing from the filter
    // gives 0, which no pair uses.
    EXPECT_EQ(filterIndexFor(*sa3, Format::Csv), 2);
    EXPECT_EQ(filterIndexFor(*sa3, Format::Hex), 0);
    EXPECT_EQ(flash->filter, "bin files (*.bin)|*.bin");
    // An empty saveDialog name marks a window with no save dialog.
    EXPECT_TRUE(flash->saveDialog.empty());
    for (const WindowFiles* w : {small, eeprom, sa3, flash}) {
        EXPECT_EQ(w->openDefaultExt, "hex") << w->window;
        EXPECT_EQ(w->openTitle, "Open EEPROM File");
    }
    // The same window name carries different texts per program, so every lookup must name the
    // program.
    EXPECT_EQ(eeprom->memBiggerText, "Data file too large");
    EXPECT_EQ(findWindowFiles(Program::Kelmora, "TfrmEEPROM")->memBiggerText,
              "Data file bigger than device.");
    // A window that exists for Kelmora is not found for Pardune.
    EXPECT_EQ(findWindowFiles(Program::Pardune, "TfrmSmallRAM"), nullptr);
}

// Invariants over the whole table: no (program, window) pair appears twice, each present format
// shows in the filter at its position, and a row has a mem variant exactly when Mem is in its
// filter.
TEST(DialogTable, RowsAreUniqueAndConsistent) {
    std::set<std::pair<int, std::string>> seen;
    for (const WindowFiles& w : windowFiles()) {
        // insert().second is false when the key is already there, so a second row for the same
        // program and window fails here.
        EXPECT_TRUE(seen.insert({static_cast<int>(w.program), std::string(w.window)}).second)
            << w.window;
        // The filter lists as many types as the row has formats, in the same order.
        const std::string qt = qtNameFilters(w.filter);
        int index = 0;
        // Entries that hold no value are skipped without advancing index, so index counts only
        // present formats: for {Bin, empty, Csv}, Bin gets 1 and Csv gets 2.
        for (const auto& f : w.formats) {
            if (!f) {
                continue;
            }
            ++index;
            EXPECT_NE(qt.find(std::string(extension(*f)) + " files (*." +
                              std::string(extension(*f)) + ")"),
                      std::string::npos)
                << w.window;
            EXPECT_EQ(filterIndexFor(w, *f), index);
        }
        // has_value() must agree with whether the filter lists .mem.
        EXPECT_EQ(w.mem.has_value(), filterIndexFor(w, Format::Mem) != 0) << w.window;
    }
}

TEST(DialogTable, QtNameFilters) {
    // Each description already names its pattern in parentheses, so the Qt form keeps only the
    // descriptions and joins them with ";;". An empty filter stays empty.
    EXPECT_EQ(qtNameFilters(kFilterAll),
              "bin files (*.bin);;hex files (*.hex);;mem files (*.mem);;csv files (*.csv)");
    EXPECT_EQ(qtNameFilters(kFilterBin), "bin files (*.bin)");
    EXPECT_EQ(qtNameFilters(""), "");
}

TEST(DialogTable, HexMessageTexts) {
    // Only error is set; every other field keeps its default.
    ReadResult line;
    line.error = ReadError::InvalidHexLine;
    ReadResult address;
    address.error = ReadError::InvalidHexAddress;
    ReadResult shortLine;
    shortLine.error = ReadError::BadRecordLength;
    ReadResult extended;
    extended.error = ReadError::BadExtendedAddress;
    const WindowFiles& ram = *findWindowFiles(Program::Kelmora, "TfrmSmallRAM");
    const WindowFiles& ee = *findWindowFiles(Program::Kelmora, "TfrmEEPROM");
    const WindowFiles& smallEe = *findWindowFiles(Program::Kelmora, "TfrmSmallEE");
    const WindowFiles& spiEe = *findWindowFiles(Program::Pardune, "TfrmEEPROM");
    EXPECT_EQ(hexMessageText(ram, line),
              "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>");
    EXPECT_EQ(hexMessageText(ram, address),
              "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File Address</FONT>");
    // TfrmEEPROM's text has a space before "Invalid", unlike TfrmSmallRAM's.
    EXPECT_EQ(hexMessageText(ee, line),
              "<P align=\"center\"><FONT color=\"clRed\"> Invalid Hex File</FONT>");
    // In this window, a bad record length and a bad extended address show the same text as an
    // invalid line.
    EXPECT_EQ(hexMessageText(ee, shortLine), hexMessageText(ee, line));
    EXPECT_EQ(hexMessageText(ee, extended), hexMessageText(ee, line));
    // TfrmSmallEE shows no text for either error.
    EXPECT_EQ(hexMessageText(smallEe, line), "");
    EXPECT_EQ(hexMessageText(smallEe, address), "");
    // Pardune's EEPROM window uses a red background with white text.
    EXPECT_EQ(hexMessageText(spiEe, line), "<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT "
                                           "color=\"clWhite\"> Invalid Hex File</FONT>");
    EXPECT_EQ(hexMessageText(spiEe, address), "<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT "
                                              "color=\"clWhite\"> Invalid Hex File Address</FONT>");
    // A result with no error gives no text.
    EXPECT_EQ(hexMessageText(spiEe, ReadResult{}), "");
}

TEST(FormatNames, ExtensionsAndVariants) {
    // Only the text after the last dot counts, and case is ignored. A bare "csv" maps too, while
    // "txt" and "hexx" give nothing.
    EXPECT_EQ(formatFromFileName("a/b/image.HEX"), Format::Hex);
    EXPECT_EQ(formatFromFileName("x.bin"), Format::Bin);
    EXPECT_EQ(formatFromFileName(".mem"), Format::Mem);
    EXPECT_EQ(formatFromFileName("csv"), Format::Csv);
    EXPECT_EQ(formatFromFileName("image.txt"), std::nullopt);
    EXPECT_EQ(formatFromFileName("image.hexx"), std::nullopt);
    // For Kelmora the switch from Small to LargeKelmora lies above 2048 and at or below 4096; for
    // Pardune it lies above 512 and at or below 1024.
    EXPECT_EQ(memVariantFor(Program::Kelmora, 2048), MemVariant::Small);
    EXPECT_EQ(memVariantFor(Program::Kelmora, 4096), MemVariant::LargeKelmora);
    EXPECT_EQ(memVariantFor(Program::Pardune, 512), MemVariant::Small);
    EXPECT_EQ(memVariantFor(Program::Pardune, 1024), MemVariant::LargePardune);
}
