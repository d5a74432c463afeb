/*
 * Writes an image as Intel HEX text and reads such text back. writeTo emits one 16-byte data
 * record for each row that is not all 0xFF. Before a row whose address enters a new 64 KB segment
 * it writes an extended linear address record, and the end record comes last. Reader takes text in
 * pieces through feed(), joins lines split across pieces, parses each line in line() and reports
 * through finish(). read() runs one Reader over a copy of the image and copies it back only when
 * the result is ok.
 */
#include "images/HexImage.h"

#include "images/ImageHex.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace HexImage {

using namespace MemImage;

namespace {

// The writer leaves out rows of all 0xFF. The Reader fills its target with 0xFF first, so those
// rows read back the same.
bool allErased(const std::uint8_t* row) {
    return std::all_of(row, row + kRowBytes, [](std::uint8_t b) { return b == 0xFF; });
}

// One record: ":" count, address, type, data, checksum, CR LF.
char* putRecord(char* out, std::uint8_t type, std::uint16_t address, const std::uint8_t* data,
                std::size_t count) {
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
    // The checksum is the two's complement of the low byte of count, address bytes, type and data.
    // Count 02, address 0000, type 04 and data 00 01 sum to 7, which gives checksum F9.
    unsigned sum = static_cast<unsigned>(count) + high + low + type;
    *out++ = ':';
    out = Hex::putByte(out, static_cast<std::uint8_t>(count));
    out = Hex::putByte(out, high);
    out = Hex::putByte(out, low);
    out = Hex::putByte(out, type);
    for (std::size_t i = 0; i < count; ++i) {
        out = Hex::putByte(out, data[i]);
        sum += data[i];
    }
    out = Hex::putByte(out, static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

WriteError writeTo(ConstBytes image, const Sink& sink) {
    if (!isImageSize(image.size())) {
        return WriteError::BadImageSize;
    }
    // An image past kMaxImageSize is refused before any output.
    if (image.size() > kMaxImageSize) {
        return WriteError::SizeNotInFormat;
    }
    BlockOut out(sink);
    const std::size_t rows = image.size() / kRowBytes;
    std::size_t segment = 0; // the 64 KB segment the records' addresses are in
    for (std::size_t row = 0; row < rows && out.ok(); ++row) {
        const std::uint8_t* cells = image.data() + row * kRowBytes;
        if (allErased(cells)) {
            continue;
        }
        const std::size_t address = row * kRowBytes;
        char* p = out.room();
        // The segment starts at 0, so no extended record comes before a row at or above 0x10000.
        // Row address 0x12340 writes the upper bytes 00 01 and then a data record at 0x2340.
        if (address >> 16 != segment) {
            segment = address >> 16;
            const std::uint8_t upper[2] = {static_cast<std::uint8_t>(segment >> 8),
                                           static_cast<std::uint8_t>(segment & 0xFF)};
            p = putRecord(p, kExtendedLinearAddress, 0, upper, 2);
        }
        out.done(
            putRecord(p, 0x00, static_cast<std::uint16_t>(address & 0xFFFF), cells, kRowBytes));
    }
    // The end record is written even when every row was erased, so an all-0xFF image gives only
    // the end record.
    char* p = out.room();
    out.done(std::copy(kEndRecord.begin(), kEndRecord.end(), p));
    return out.flush() ? WriteError::None : WriteError::Stopped;
}

WriteResult write(ConstBytes image) {
    // 45 characters per row and the end record; fewer when rows are erased.
    const std::size_t expected = isImageSize(image.size()) && image.size() <= kMaxWindowImageSize
                                     ? image.size() / kRowBytes * 45 + kEndRecord.size()
                                     : 0;
    return collect([&](const Sink& sink) { return writeTo(image, sink); }, expected);
}

// Addresses that no record writes read as erased 0xFF. With a bad size the reader starts refused,
// so feed() does nothing and finish() returns the refusal.
Reader::Reader(ImageBytes target) : target_(target) {
    if (!isImageSize(target_.size())) {
        result_ = refusal(ReadError::BadDeviceSize);
        refused_ = true;
        return;
    }
    std::fill(target_.begin(), target_.end(), 0xFF);
}

// Records the error with the current line number and a printable form of the offending text. It
// returns false so that line() can pass the result straight on, and once refused_ is set nothing
// more is read.
bool Reader::refuse(ReadError error, std::string_view what) {
    result_ = refusal(error);
    result_.line = lineNo_;
    result_.text = Hex::printable(what);
    refused_ = true;
    return false;
}

// Keeps at most kKeptLine characters of a line that spans pieces and drops the rest. partLonger_
// notes whether any dropped character was not a blank, which then keeps line() from stripping
// trailing blanks.
void Reader::keep(const char* begin, const char* end) {
    const std::size_t room = kKeptLine - std::min(kKeptLine, part_.size());
    const std::size_t taken = std::min(room, static_cast<std::size_t>(end - begin));
    part_.append(begin, taken);
    partLonger_ = partLonger_ ||
                  std::any_of(begin + taken, end, [](char c) { return c != ' ' && c != '\t'; });
}

bool Reader::feed(ConstBytes piece) {
    if (refused_ || ended_) {
        return false;
    }
    const char* p = reinterpret_cast<const char*>(piece.data());
    const char* const end = p + piece.size();
    // A CR that ended the previous piece set skipLf_, so a CR LF split across two pieces still
    // counts as one line end.
    if (skipLf_ && p != end) {
        skipLf_ = false;
        if (*p == '\n') {
            ++p;
        }
    }
    while (p != end && !refused_ && !ended_) {
        const char* stop = p;
        while (stop != end && *stop != '\n' && *stop != '\r') {
            ++stop;
        }
        if (stop == end) {
            keep(p, end); // the line goes on in the next piece
            break;
        }
        // A line wholly inside this piece is parsed in place. Otherwise its start is already in
        // part_, and this piece's part is added before parsing.
        if (part_.empty() && !partLonger_) {
            line(std::string_view(p, static_cast<std::size_t>(stop - p)));
        } else {
            keep(p, stop);
            line(part_);
            part_.clear();
            partLonger_ = false;
        }
        p = stop + 1;
        // A CR followed by LF counts as one line end; a CR at the very end of the piece defers
        // that check to the next feed().
        if (*stop == '\r') {
            if (p == end) {
                skipLf_ = true;
            } else if (*p == '\n') {
                ++p;
            }
        }
    }
    // False once the file was refused or the end record was read, telling the caller to stop
    // feeding.
    return !refused_ && !ended_;
}

ReadResult Reader::finish() {
    if (!refused_ && !ended_ && (!part_.empty() || partLonger_)) {
        line(part_); // the last line, without a line end
    }
    part_.clear();
    partLonger_ = false;
    if (!refused_ && !ended_) {
        // No end record is a flaw, not a refusal: Empty when no record was parsed, else
        // NoEndRecord naming the last record's line.
        if (lastRecord_ == 0) {
            flaw(ReadFlaw::Empty, 0, "it holds no records");
        } else {
            flaw(ReadFlaw::NoEndRecord, lastRecord_,
                 "it ends without an end record after line " + std::to_string(lastRecord_) +
                     ", as if cut short");
        }
    }
    return result_;
}

void Reader::flaw(ReadFlaw kind, std::size_t where, std::string what) {
    if (result_.flaw != ReadFlaw::None) {
        return; // the first one found is reported
    }
    // Every flaw also marks the result partial.
    result_.flaw = kind;
    result_.partial = true;
    result_.line = where;
    result_.message = std::move(what);
}

// Runs after the data is decoded. Fewer than two characters after the data means no checksum, and
// a type that is not hex counted as 0 in the sum, so it cannot be confirmed. Otherwise the two
// digits must match. Non-hex digits give -1 and so a BadChecksum.
void Reader::checksum(std::string_view rest, std::string_view typeText, int type, unsigned sum) {
    if (result_.flaw != ReadFlaw::None) {
        return; // only the first one is reported
    }
    const auto where = [this] { return "line " + std::to_string(lineNo_); };
    if (rest.size() < 2) {
        flaw(ReadFlaw::MissingChecksum, lineNo_, where() + " ends before its checksum");
        return;
    }
    if (type < 0) {
        flaw(ReadFlaw::BadChecksum, lineNo_,
             where() + " has the record type \"" + Hex::printable(typeText) +
                 "\", which its checksum cannot confirm");
        return;
    }
    const auto expected = static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
    if (Hex::pair(rest.data()) != expected) {
        std::string want;
        Hex::appendByte(want, expected);
        flaw(ReadFlaw::BadChecksum, lineNo_,
             where() + " has the checksum \"" + Hex::printable(rest.substr(0, 2)) +
                 "\", its bytes give " + want);
    }
}

// Parses one record in order: the ':' start, the count, the address, enough length for the data,
// each data byte, then the checksum and the type. Empty lines still advance lineNo_, so reported
// lines match the file.
bool Reader::line(std::string_view text) {
    ++lineNo_;
    // A line kept only in part goes on with more than blanks: nothing at its end to strip.
    if (!partLonger_) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
    }
    if (text.empty()) {
        return true;
    }
    if (text[0] != ':') {
        return refuse(ReadError::InvalidHexLine, text);
    }
    if (text.size() < 3) {
        return refuse(ReadError::BadRecordLength, text);
    }
    const int count = Hex::pair(&text[1]);
    if (count < 0) {
        return refuse(ReadError::NotHexNumber, text.substr(1, 2));
    }
    if (text.size() < 7) {
        return refuse(ReadError::BadRecordLength, text);
    }
    const int addressHigh = Hex::pair(&text[3]);
    const int addressLow = Hex::pair(&text[5]);
    if (addressHigh < 0 || addressLow < 0) {
        return refuse(ReadError::NotHexNumber, text.substr(3, 4));
    }
    // The data must be there; what follows the checksum is not read.
    const std::size_t digitCount = 2 * static_cast<std::size_t>(count);
    // A record needs 9 + 2 × count characters; count 0x10 needs 41.
    if (text.size() < 9 + digitCount) {
        return refuse(ReadError::BadRecordLength, text);
    }
    const std::string_view digits = text.substr(9, digitCount);
    // The data bytes, decoded once: checked, summed for the checksum, then stored.
    std::array<std::uint8_t, 256> data;
    const int type = Hex::pair(&text[7]); // no hex number: read as a data record
    unsigned sum = static_cast<unsigned>(count + addressHigh + addressLow + std::max(type, 0));
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int b = Hex::pair(&digits[i]);
        if (b < 0) {
            return refuse(ReadError::NotHexNumber, digits.substr(i, 2));
        }
        data[i / 2] = static_cast<std::uint8_t>(b);
        sum += static_cast<unsigned>(b);
    }
    // Set before the checksum check, so a record with a checksum flaw still counts as the last one
    // seen.
    lastRecord_ = lineNo_;
    checksum(text.substr(9 + digitCount), text.substr(7, 2), type, sum);
    // Types 02 and 04 set the base, shifting their value left 4 and 16: type 04 with data 00 01
    // gives 0x10000. Types 03 and 05 are accepted and ignored, before any check of their count.
    if (type >= 0x02 && type <= 0x05) {
        if (type == 0x03 || type == 0x05) {
            return true; // a start address: nothing for the image
        }
        if (count != 2) {
            return refuse(ReadError::BadExtendedAddress, text);
        }
        const auto value = static_cast<std::uint64_t>(data[0] << 8 | data[1]);
        base_ = type == 0x02 ? value << 4 : value << 16;
        return true;
    }
    // Every other type, including 01 with data and a type that is not hex, stores its bytes at
    // base + address.
    const std::size_t n = target_.size();
    // An end record without data places nothing: the base of an extended address record does not
    // move it (beyond the image, say), only its own address is checked, as every record's is.
    const std::uint64_t base = type == 0x01 && count == 0 ? 0 : base_;
    const std::uint64_t first = base + static_cast<std::uint64_t>(addressHigh << 8 | addressLow);
    // A record may start at the last byte; its bytes past the end are dropped as truncated. With n
    // 0x100, first 0xF8 and 16 bytes, 8 are stored.
    if (first > n - 1) {
        return refuse(ReadError::InvalidHexAddress, text.substr(3, 4));
    }
    const std::size_t room = n - static_cast<std::size_t>(first);
    std::uint8_t* const out = target_.data() + first;
    const std::size_t stored = std::min(room, digits.size() / 2);
    std::copy_n(data.begin(), stored, out);
    if (stored < digits.size() / 2) {
        result_.truncated = true; // beyond N - 1: dropped
    }
    // The end record ends the file: whatever follows it is not read.
    ended_ = type == 0x01;
    return true;
}

ReadResult read(ConstBytes file, ImageBytes image) {
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    // Into a copy: a refused file leaves the image as it was.
    Bytes buffer(image.size());
    Reader reader(buffer);
    reader.feed(file);
    const ReadResult r = reader.finish();
    // The buffer is written back only when r.ok() holds.
    if (r.ok()) {
        std::copy(buffer.begin(), buffer.end(), image.begin());
    }
    return r;
}

} // namespace HexImage
