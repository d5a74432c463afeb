#pragma once
// What the expert page files of both programs share: Windows-1252 text, one item a line, a
// message's notes after ",Comments: ", the sequence on a line of its own after "Sequence:", the
// limits of what is read, and the way a page file comes from and goes to disk (a reader refuses
// at once what is no regular file or too large; a failed save keeps the old file).

#include "images/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PageFiles {

const QString& notesMark();    // ",Comments: "
const QString& sequenceMark(); // "Sequence:"

// Notes and the sequence text are read up to this many characters.
constexpr int MaxTextLength = 255;

// The largest page file read: a full page of either program takes under 84 KB, the rest leaves
// room for comment lines, blank lines and notes longer than those kept. Larger files are
// refused unread.
constexpr qint64 MaxFileBytes = qint64{1} << 20;

// What a reader gives: the outcome, the text that says why when it is not the page, the page.
template <class Outcome, class Page> struct ReadResult {
    Outcome outcome = Outcome::Refused;
    QString error;
    Page page;
};

// Reads the page file `path` (a regular file of at most MaxFileBytes) with `read`; a file that
// was not read gives `notRead` and the error that names it and says why.
template <class Result, class Outcome>
Result load(const QString& path, Result (*read)(QByteArrayView), Outcome notRead) {
    const SafeFile::Contents file = SafeFile::read(path, MaxFileBytes);
    if (file.ok())
        return read(file.bytes);
    Result result;
    result.outcome = notRead;
    result.error = file.message;
    return result;
}

// A page format's file entry points over its reader and writer: `loadWith<&read>(path)` reads
// the page file `path` (not read: the format's Outcome::NotRead), `saveWith<&write>(path, rows,
// sequence)` writes the page (the file that was there stays as it was unless every byte of the
// page was written).
template <auto Read> auto loadWith(const QString& path) {
    using Result = decltype(Read(QByteArrayView{}));
    return load(path, Read, decltype(Result::outcome)::NotRead);
}
template <auto Write, class Rows>
SafeFile::Outcome saveWith(const QString& path, const Rows& rows, const QString& sequence) {
    return SafeFile::save(path, Write(rows, sequence));
}

} // namespace PageFiles
