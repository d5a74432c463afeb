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

#include "images/SafeFile.h"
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

struct ReadResult {
    Outcome outcome = Outcome::Refused;
    QString error;
    Page page;
};

// Notes and the sequence text are read up to this many characters.
constexpr int MaxTextLength = 255;

ReadResult read(QByteArrayView bytes);

// The largest page file read. A full page (64 messages of 129 bytes with 255 characters of notes,
// and the sequence) takes under 48 KB; the rest leaves room for comment lines, blank lines and
// notes longer than those kept. Larger files are refused unread.
constexpr qint64 MaxFileBytes = qint64{1} << 20;

// Reads a page file from disk (a regular file of at most MaxFileBytes).
ReadResult load(const QString& path);

// Writes the page to disk; the file that was there stays as it was unless every byte of the page
// was written.
SafeFile::Outcome save(const QString& path, const std::vector<TGridRecord>& rows,
                       const QString& sequence);

} // namespace ExpertDataFile

} // namespace kelmora
