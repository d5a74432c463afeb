/*
 * Turns an image into CSV text, one line of 16 hex fields per 16-byte row, and parses such text
 * back into an image. writeTo formats each row into the space out.room() gives and commits it with
 * out.done(). write() gathers the whole text through collect(), with room reserved for its exact
 * length. read() finds the delimiter and walks the text record by record and field by field into a
 * working copy. It copies that copy into the image only when no field has refused the file.
 */
#include "images/CsvImage.h"

#include "images/ImageHex.h"

#include <algorithm>
#include <string>

namespace CsvImage {

using namespace MemImage;

WriteError writeTo(ConstBytes image, const Sink& sink) {
    if (!isImageSize(image.size())) {
        return WriteError::BadImageSize;
    }
    BlockOut out(sink);
    char* p = out.room();
    out.done(std::copy(kByteOrderMark.begin(), kByteOrderMark.end(), p));
    const std::size_t rows = image.size() / kRowBytes;
    // Stops formatting rows once out.ok() turns false; flush() then decides between None and
    // Stopped.
    for (std::size_t row = 0; row < rows && out.ok(); ++row) {
        p = out.room();
        for (std::size_t col = 0; col < kRowBytes; ++col) {
            if (col != 0) {
                *p++ = ',';
            }
            p = Hex::putByte(p, image[row * kRowBytes + col]);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.done(p);
    }
    return out.flush() ? WriteError::None : WriteError::Stopped;
}

WriteResult write(ConstBytes image) {
    constexpr std::size_t kLine = 16 * 2 + 15 + 2; // 49 characters with CR LF
    // The reserve is the exact length: a 32-byte image gives the mark's three bytes plus 2 × 49,
    // which is 101 bytes.
    return collect([&](const Sink& sink) { return writeTo(image, sink); },
                   kByteOrderMark.size() + image.size() / kRowBytes * kLine);
}

namespace {

// A tab is padding only when it is not the delimiter.
bool isBlank(char c, char delimiter) {
    return c == ' ' || (c == '\t' && delimiter != '\t');
}

// Strips blanks from both ends. An all-blank field becomes empty, which read() then takes as an
// empty line or as no hex byte.
std::string_view trim(std::string_view s, char delimiter) {
    while (!s.empty() && isBlank(s.front(), delimiter)) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back(), delimiter)) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

ReadResult read(ConstBytes file, ImageBytes image) {
    ReadResult r;
    const std::size_t n = image.size();
    if (!isImageSize(n)) {
        return refusal(ReadError::BadDeviceSize);
    }
    const std::size_t rows = n / kRowBytes;
    const char* const text = reinterpret_cast<const char*>(file.data());
    const std::size_t size = file.size();
    std::size_t pos = 0;
    if (std::string_view(text, size).starts_with(kByteOrderMark)) {
        pos = kByteOrderMark.size();
    }

    // Only the first line, up to its first CR or LF, is scanned. For example, "01;02,03" picks
    // ';'.
    char delimiter = ',';
    for (std::size_t i = pos; i < size && text[i] != '\r' && text[i] != '\n'; ++i) {
        if (text[i] == ',' || text[i] == ';' || text[i] == '\t') {
            delimiter = text[i];
            break;
        }
    }

    // Fields land in this copy, so a refusal part way through leaves the image untouched. Cells
    // that no record fills keep their old value.
    Bytes work(image.begin(), image.end());
    std::string quoted; // the text of a quoted field, reused
    std::size_t record = 0;
    std::size_t pendingBlank = 0; // first empty line not yet followed by a record (0: none)
    std::size_t rowsRead = 0;
    bool shortRow = false;

    // Every refusal is NotHexNumber, with the 1-based record and field and a printable form of the
    // text.
    auto refuse = [](std::size_t rec, std::size_t fld, std::string_view what) {
        ReadResult f;
        f.error = ReadError::NotHexNumber;
        f.line = rec;
        f.field = fld;
        f.text = Hex::printable(what);
        return f;
    };

    while (pos < size) {
        ++record;
        const std::size_t row = record - 1;
        std::size_t field = 0;
        bool endOfRecord = false;
        bool beyond = row >= rows; // a record the grid has no row for
        bool blankLine = false;
        while (!endOfRecord) {
            // One field.
            std::string_view value;
            bool wasQuoted = false;
            std::size_t q = pos;
            // Only spaces, not tabs, are skipped to look for an opening quote. An unquoted field
            // keeps its blanks until trim().
            while (q < size && text[q] == ' ') {
                ++q;
            }
            // A doubled quote inside adds one quote. A file that ends inside the quotes ends the
            // field with what was read.
            if (q < size && text[q] == '"') {
                wasQuoted = true;
                quoted.clear();
                pos = q + 1;
                while (pos < size) {
                    if (text[pos] == '"') {
                        if (pos + 1 < size && text[pos + 1] == '"') {
                            quoted.push_back('"');
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    quoted.push_back(text[pos++]);
                }
                // Anything between the closing quote and the delimiter belongs to the field.
                while (pos < size && text[pos] != delimiter && text[pos] != '\r' &&
                       text[pos] != '\n') {
                    quoted.push_back(text[pos++]);
                }
                // value views the reused buffer, so it is consumed before the next field clears
                // it.
                value = trim(quoted, delimiter);
            } else {
                const std::size_t start = pos;
                while (pos < size && text[pos] != delimiter && text[pos] != '\r' &&
                       text[pos] != '\n') {
                    ++pos;
                }
                value = trim(std::string_view(text + start, pos - start), delimiter);
            }
            // The end of the text ends the record, and a delimiter leads on to the next field. CR
            // LF, LF or a lone CR end the record.
            ++field;
            if (pos >= size) {
                endOfRecord = true;
            } else if (text[pos] == delimiter) {
                ++pos;
            } else {
                // CR LF is taken as one line end so that it does not yield an extra empty record.
                pos += (text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n') ? 2 : 1;
                endOfRecord = true;
            }

            // Only a lone unquoted empty field is an empty line, so a line holding just "" is a
            // field and is refused. With 2 rows, the text "A", empty line, "B" refuses record 2,
            // field 1, when record 3 starts.
            if (field == 1 && endOfRecord && !wasQuoted && value.empty()) {
                // An empty line: skipped at the end of the file, refused when a record follows.
                if (pendingBlank == 0) {
                    pendingBlank = record;
                }
                blankLine = true;
                break;
            }
            if (pendingBlank != 0) {
                // A blank whose row lies past the device is not refused; the records after it are
                // taken as beyond the grid.
                if (pendingBlank - 1 < rows) {
                    return refuse(pendingBlank, 1, "");
                }
                beyond = true;
            }
            // Records beyond the grid and fields past the 16th are read through but not stored.
            // Only a non-empty one marks the result truncated, so a trailing empty 17th field does
            // not.
            if (beyond || field > kRowBytes) {
                if (!value.empty()) {
                    r.truncated = true;
                }
                continue; // read on to the end of the record
            }
            // Two digits as the writer puts them, else any hex text whose value is a byte.
            int b = value.size() == 2 ? Hex::pair(value.data()) : -1;
            if (b < 0) {
                const auto v = parseHexText(value);
                if (!v || *v > 0xFF) {
                    return refuse(record, field, value);
                }
                b = static_cast<int>(*v);
            }
            // row * 16 + field - 1: record 3, field 5 writes address 36.
            work[row * kRowBytes + field - 1] = static_cast<std::uint8_t>(b);
        }
        // Only rows that lie on the device count here, and records arrive in order, so rowsRead
        // ends as one past the last row read.
        if (!blankLine && !beyond) {
            shortRow = shortRow || field < kRowBytes;
            rowsRead = row + 1;
        }
        // Once truncation is known and this record had no row, no later record can have one
        // either, so the rest is skipped.
        if (r.truncated && beyond) {
            break; // the rest of the file lies beyond the device
        }
    }
    // Reached only without a refusal. The result is partial when any row had fewer than 16 fields
    // or the records ended before the last row, for example 3 records on a 4-row grid.
    std::copy(work.begin(), work.end(), image.begin());
    r.partial = shortRow || rowsRead < rows;
    return r;
}

} // namespace CsvImage
