#pragma once
// Expert page files: Windows-1252 text, lines ended by CR LF (LF alone is read as well).
//
//   Expert Mode Data File
//   A0,Write,Yes,10,00,01,02,Comments: set the pointer
//   A1,Read,No,0,FF,FF
//   ,,,,,Comments: a row with notes alone
//   Sequence:01,02
//
// A message line holds Address, R/W, Stop, Delay and Data (which runs on to the end of the line
// or to ",Comments: "), then the notes. The reader also takes the headers "Ostrevan Data File"
// and "TarveshNT Data File", passes over empty lines and lines that begin with "//", and takes
// the "Sequence:" line wherever it stands.

#include "expert/PageFiles.h"
#include "pages/ExpertPage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace kelmora {

namespace ExpertDataFile {

// The page as the file holds it.
struct Page {
    std::vector<TGridRecord> rows;    // messages 1, 2, ... (at least one)
    TMessageTable records;            // rebuilt from the rows
    std::optional<QString> sequence;  // the text of the "Sequence:" line, when there is one
    std::vector<int> sequenceEntries; // its message numbers
};

// One line per row in row order (a row without any text is left out), then the sequence.
QByteArray write(const std::vector<TGridRecord>& rows, const QString& sequence);

enum class Outcome {
    Read,          // `page` holds the file
    InvalidHeader, // the first line is none of the headers (status 72)
    Refused,       // a field is no number or the page would not hold the file; `error` says why
    NotRead,       // the file was not read (missing, no access, not a regular file, too large);
                   // `error` names the file and says why
};
using ReadResult = PageFiles::ReadResult<Outcome, Page>;

using PageFiles::MaxFileBytes;
using PageFiles::MaxTextLength;

// The page read from `bytes`, or from the page file `path`; the page written to `path` (the file
// that was there stays as it was unless every byte of the page was written).
ReadResult read(QByteArrayView bytes);
inline constexpr auto load = &PageFiles::loadWith<&read>;
inline constexpr auto save = &PageFiles::saveWith<&write, std::vector<TGridRecord>>;

} // namespace ExpertDataFile

} // namespace kelmora
