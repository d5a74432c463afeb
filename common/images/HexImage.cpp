#include "HexImage.h"

#include "ImageHex.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace HexImage {

using namespace MemImage;

WriteResult write(ConstBytes image) {
    WriteResult r;
    if (image.empty() || image.size() % kRowBytes != 0) {
        r.error = WriteError::BadImageSize;
        return r;
    }
    if (image.size() > kMaxImageSize) {
        r.error = WriteError::SizeNotInFormat;
        return r;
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

ReadResult read(ConstBytes file, ImageBytes image) {
    ReadResult r;
    if (image.empty() || image.size() % kRowBytes != 0) {
        r.error = ReadError::BadDeviceSize;
        return r;
    }
    const std::size_t n = image.size();
    Bytes buffer(n, 0xFF);
    const char* const text = reinterpret_cast<const char*>(file.data());
    const std::size_t size = file.size();
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    std::uint64_t base = 0;
    std::array<std::uint8_t, 255> data{};

    auto refuse = [&](ReadError error, std::string_view what) {
        ReadResult f;
        f.error = error;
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
        if (line.size() < 11) {
            return refuse(ReadError::BadRecordLength, line);
        }
        const int count = Hex::pair(&line[1]);
        if (count < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(1, 2));
        }
        const int addressHigh = Hex::pair(&line[3]);
        const int addressLow = Hex::pair(&line[5]);
        if (addressHigh < 0 || addressLow < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(3, 4));
        }
        const int type = Hex::pair(&line[7]);
        if (type < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(7, 2));
        }
        if (line.size() != 11 + 2 * static_cast<std::size_t>(count)) {
            return refuse(ReadError::BadRecordLength, line);
        }
        unsigned sum = static_cast<unsigned>(count + addressHigh + addressLow + type);
        for (int i = 0; i < count; ++i) {
            const int b = Hex::pair(&line[9 + 2 * static_cast<std::size_t>(i)]);
            if (b < 0) {
                return refuse(ReadError::NotHexNumber,
                              line.substr(9 + 2 * static_cast<std::size_t>(i), 2));
            }
            data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b);
            sum += static_cast<unsigned>(b);
        }
        const int checksum = Hex::pair(&line[line.size() - 2]);
        if (checksum < 0) {
            return refuse(ReadError::NotHexNumber, line.substr(line.size() - 2));
        }
        if (((sum + static_cast<unsigned>(checksum)) & 0xFF) != 0) {
            return refuse(ReadError::BadChecksum, line);
        }
        const auto address = static_cast<std::uint64_t>((addressHigh << 8) | addressLow);
        switch (type) {
        case 0x00: {
            const std::uint64_t first = base + address;
            if (first > n - 1) {
                return refuse(ReadError::InvalidHexAddress, line.substr(3, 4));
            }
            const std::size_t room = n - static_cast<std::size_t>(first);
            const std::size_t stored = std::min(room, static_cast<std::size_t>(count));
            std::copy_n(data.begin(), stored, buffer.begin() + static_cast<std::ptrdiff_t>(first));
            if (stored < static_cast<std::size_t>(count)) {
                r.truncated = true;
            }
            break;
        }
        case 0x01: // end of file: stores nothing; lines after it are read as well
        case 0x03: // start segment address
        case 0x05: // start linear address
            break;
        case 0x02:
        case 0x04: {
            if (count != 2) {
                return refuse(ReadError::BadRecordType, line);
            }
            const std::uint64_t value = (static_cast<std::uint64_t>(data[0]) << 8) | data[1];
            base = type == 0x02 ? value << 4 : value << 16;
            break;
        }
        default:
            return refuse(ReadError::BadRecordType, line);
        }
    }
    std::copy(buffer.begin(), buffer.end(), image.begin());
    return r;
}

} // namespace HexImage
