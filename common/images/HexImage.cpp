#include "images/HexImage.h"

#include "images/ImageHex.h"

#include <algorithm>
#include <string_view>

namespace HexImage {

using namespace MemImage;

WriteResult write(ConstBytes image) {
    WriteResult r;
    if (!isImageSize(image.size())) {
        return refusal(WriteError::BadImageSize);
    }
    if (image.size() > kMaxImageSize) {
        return refusal(WriteError::SizeNotInFormat);
    }
    constexpr std::size_t kLine = 1 + 2 + 4 + 2 + 32 + 2 + 2; // 45 characters with CR LF
    const std::size_t rows = image.size() / kRowBytes;
    r.bytes.resize(rows * kLine + kEndRecord.size());
    char* const begin = reinterpret_cast<char*>(r.bytes.data());
    char* out = begin;
    for (std::size_t row = 0; row < rows; ++row) {
        const auto cells = image.subspan(row * kRowBytes, kRowBytes);
        if (std::all_of(cells.begin(), cells.end(), [](std::uint8_t b) { return b == 0xFF; })) {
            continue;
        }
        const auto address = static_cast<unsigned>(row * kRowBytes);
        const auto high = static_cast<std::uint8_t>(address >> 8);
        const auto low = static_cast<std::uint8_t>(address & 0xFF);
        unsigned sum = 0x10 + high + low;
        *out++ = ':';
        out = Hex::putByte(out, 0x10);
        out = Hex::putByte(out, high);
        out = Hex::putByte(out, low);
        out = Hex::putByte(out, 0x00);
        for (const std::uint8_t b : cells) {
            out = Hex::putByte(out, b);
            sum += b;
        }
        out = Hex::putByte(out, static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF));
        *out++ = '\r';
        *out++ = '\n';
    }
    out = std::copy(kEndRecord.begin(), kEndRecord.end(), out);
    r.bytes.resize(static_cast<std::size_t>(out - begin));
    return r;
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
