#pragma once
// SPI expert page files: Windows-1252 text, lines ended by CR LF (LF alone and CR alone are read
// as line ends as well).
//
//   SPI Data File 2
//   5,9F,00,00,Comments: id
//   ,00,EF,40
//   Sequence:01
//
// One line per grid row in row order, the MOSI row and then the MISO row of each message: the
// Delay cell, ",", the Data cell, then ",Comments: " and the notes when there are any. The
// "Sequence:" line comes last when written and is taken wherever it stands when read. A field
// never holds a line break: the writer writes each one as a blank, and the message editor keeps
// them out of notes. A row with no Delay whose Data reads "Comments: ..." (read from a line
// without a comma) is written without the comma before it, so that it reads back as Data and not
// as notes: whatever the reader read, the writer writes so that it reads back the same.
//
// Reading passes over blank lines and comment lines: a line is a comment when "//" stands
// before its ",Comments: " (anywhere in a line without notes), so notes may hold "//"
// (http://...) and still read back on their own row. MOSI rows rebuild their stored frames; MISO
// rows only fill the grid. A page the expert window cannot hold (more than 128 message lines,
// more than 129 bytes in a line, a sequence entry outside 1 to 64 or more than 64 entries) is
// refused whole before anything is taken from it.

#include "expert/PageFiles.h"
#include "pages/ExpertPage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace pardune {

namespace SPIDataFile {

const QString& header(); // "SPI Data File 2"

// The page as the file holds it.
struct Page {
    std::vector<TGridRecord> rows;   // grid rows 1, 2, ...: MOSI and MISO rows in pairs
    TSPIMessageTable records;        // rebuilt from the MOSI rows
    std::optional<QString> sequence; // the text of the last "Sequence:" line, when there is one
};

// The header, one line per row, then "Sequence:" and the sequence.
QByteArray write(const std::vector<TGridRecord>& rows, const QString& sequence);

// `text` with each line break (CR LF, CR or LF) made one blank: a field as a page line holds it.
QString oneLine(const QString& text);

enum class Outcome {
    Read,            // `page` holds the file
    InvalidHeader,   // the first line is not the header (status 72)
    Refused,         // the page would not fit the window (status 72); `error` says why
    ConversionError, // a MOSI row's Data is no hex: `error` is the conversion error and `page`
                     // holds the lines read before it (and the sequence, when it came first)
    NotRead,         // the file was not read (missing, no access, not a regular file, too
                     // large); `error` names the file and says why
};

using ReadResult = PageFiles::ReadResult<Outcome, Page>;

using PageFiles::MaxFileBytes;
using PageFiles::MaxTextLength;
// Message lines a page holds: two per message.
constexpr int MaxLines = 2 * SpiExpert::MaxMessages;

// The page read from `bytes`, or from the page file `path`; the page written to `path` (the file
// that was there stays as it was unless every byte of the page was written).
ReadResult read(QByteArrayView bytes);
inline constexpr auto load = &PageFiles::loadWith<&read>;
inline constexpr auto save = &PageFiles::saveWith<&write, std::vector<TGridRecord>>;

} // namespace SPIDataFile

} // namespace pardune
