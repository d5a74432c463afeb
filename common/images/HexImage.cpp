#include "images/HexImage.h"

#include "images/ImageHex.h"

#include <algorithm>
#include <string_view>

namespace HexImage {

using namespace MemImage;

namespace {

bool allErased(const std::uint8_t* row) {
    return std::all_of(row, row + kRowBytes, [](std::uint8_t b) { return b == 0xFF; });
}

// One record: ":" count, address, type, data, checksum, CR LF.
char* putRecord(char* out, std::uint8_t type, std::uint16_t address, const std::uint8_t* data,
                std::size_t count) {
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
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
        if (address >> 16 != segment) {
            segment = address >> 16;
            const std::uint8_t upper[2] = {static_cast<std::uint8_t>(segment >> 8),
                                           static_cast<std::uint8_t>(segment & 0xFF)};
            p = putRecord(p, kExtendedLinearAddress, 0, upper, 2);
        }
        out.done(
            putRecord(p, 0x00, static_cast<std::uint16_t>(address & 0xFFFF), cells, kRowBytes));
    }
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

namespace {

// Offset of the first pair in `digits` that is no hex byte, or npos.
std::size_t firstBadPair(std::string_view digits) {
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        if (Hex::pair(&digits[i]) < 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

ReadResult read(ConstBytes file, ImageBytes image) {
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    const std::size_t n = image.size();
    Bytes buffer(n, 0xFF);
    ReadResult r;
    const char* const text = reinterpret_cast<const char*>(file.data());
    const std::size_t size = file.size();
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    std::uint64_t base = 0; // set by extended-address records

    auto refuse = [&](ReadError error, std::string_view what) {
        ReadResult f = refusal(error);
        f.line = lineNo;
        f.text = Hex::printable(what);
        return f;
    };

    while (pos < size) {
        std::size_t end = pos;
        while (end < size && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        std::string_view line(text + pos, end - pos);
        pos = end;
        if (pos < size) {
            pos += (text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n') ? 2 : 1;
        }
        ++lineNo;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line[0] != ':') {
            return refuse(ReadError::InvalidHexLine, line);
        }
        if (line.size() < 3) {
            return refuse(ReadError::BadRecordLength, line);
        }
        const int count = Hex::pair(&line[1]);
        if (count < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(1, 2));
        }
        if (line.size() < 7) {
            return refuse(ReadError::BadRecordLength, line);
        }
        const int addressHigh = Hex::pair(&line[3]);
        const int addressLow = Hex::pair(&line[5]);
        if (addressHigh < 0 || addressLow < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(3, 4));
        }
        // The data must be there; the checksum and whatever follows the data are not read.
        const std::size_t digitCount = 2 * static_cast<std::size_t>(count);
        if (line.size() < 9 + digitCount) {
            return refuse(ReadError::BadRecordLength, line);
        }
        const std::string_view digits = line.substr(9, digitCount);
        // A type that is no hex number reads as a data record, like every unknown type.
        const int type = Hex::pair(&line[7]);
        if (type >= 0x02 && type <= 0x05) {
            if (const std::size_t bad = firstBadPair(digits); bad != std::string_view::npos) {
                return refuse(ReadError::NotHexNumber, digits.substr(bad, 2));
            }
            if (type == 0x03 || type == 0x05) {
                continue; // a start address: nothing for the image
            }
            if (count != 2) {
                return refuse(ReadError::BadExtendedAddress, line);
            }
            const auto value =
                static_cast<std::uint64_t>(Hex::pair(&digits[0]) << 8 | Hex::pair(&digits[2]));
            base = type == 0x02 ? value << 4 : value << 16;
            continue;
        }
        const std::uint64_t first =
            base + static_cast<std::uint64_t>(addressHigh << 8 | addressLow);
        if (first > n - 1) {
            return refuse(ReadError::InvalidHexAddress, line.substr(3, 4));
        }
        const std::size_t room = n - static_cast<std::size_t>(first);
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int b = Hex::pair(&digits[i]);
            if (b < 0) {
                return refuse(ReadError::NotHexNumber, digits.substr(i, 2));
            }
            if (i / 2 < room) {
                buffer[static_cast<std::size_t>(first) + i / 2] = static_cast<std::uint8_t>(b);
            } else {
                r.truncated = true; // beyond N - 1: dropped
            }
        }
    }
    std::copy(buffer.begin(), buffer.end(), image.begin());
    return r;
}

} // namespace HexImage
