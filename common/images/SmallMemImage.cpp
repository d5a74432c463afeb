/*
 * Packs an image into the small-window file format and reads it back. write() builds the 24-byte
 * header in front of the image: the size signature, device address, page size, then write time and
 * size as little-endian pairs. read() takes the header fields without checking the signature and
 * copies only whole 16-byte rows. Those rows must lie within the size field, the stored bytes and
 * the target image. MemImage supplies the byte spans, the settings and the refusal results shared
 * by both directions.
 */
#include "images/SmallMemImage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace SmallMemImage {

using namespace MemImage;

namespace {
// Each text is 18 characters, exactly the signature field at offsets 0 to 17, so write() can copy
// it whole before byte 18.
constexpr std::array<std::pair<std::size_t, std::string_view>, 6> kSignatures{{
    {16, "OstrevanSmallEE016"},
    {128, "OstrevanSmallEE128"},
    {256, "OstrevanSmallEE256"},
    {512, "OstrevanSmallEE512"},
    {1024, "OstrevanSmallEE1KB"},
    {2048, "OstrevanSmallEE2KB"},
}};

std::uint16_t le16(ConstBytes b, std::size_t at) {
    // The first byte is the low one: bytes 0x00 0x08 at 22 and 23 give 0x0800 = 2048.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
} // namespace

std::optional<std::string_view> signature(std::size_t n) {
    for (const auto& [size, text] : kSignatures) {
        if (size == n) {
            return text;
        }
    }
    return std::nullopt;
}

std::uint8_t addressByteFromText(std::string_view text) {
    const auto value = parseHexText(text);
    if (!value || *value > 0xFF) {
        // Both an unparsable text and a value that does not fit the single address byte fall back
        // to 0xA0 rather than failing.
        return 0xA0;
    }
    return static_cast<std::uint8_t>(*value);
}

WriteResult write(ConstBytes image, const MemSettings& settings) {
    WriteResult r;
    if (!isImageSize(image.size())) {
        return refusal(WriteError::BadImageSize);
    }
    const auto sig = signature(image.size());
    if (!sig) {
        return refusal(WriteError::SizeNotInFormat);
    }
    // Page size has only one header byte; a larger value would be cut by the cast below, so it is
    // refused instead.
    if (settings.pageSize > 0xFF) {
        return refusal(WriteError::ValueOutOfRange);
    }
    r.bytes.reserve(kHeaderSize + image.size());
    r.bytes.assign(sig->begin(), sig->end());
    // Every size with a signature is at most 2048, so it fits the two-byte size field.
    const auto n = static_cast<std::uint16_t>(image.size());
    r.bytes.push_back(settings.deviceAddress);
    r.bytes.push_back(static_cast<std::uint8_t>(settings.pageSize));
    r.bytes.push_back(static_cast<std::uint8_t>(settings.writeTimeMs & 0xFF));
    r.bytes.push_back(static_cast<std::uint8_t>(settings.writeTimeMs >> 8));
    r.bytes.push_back(static_cast<std::uint8_t>(n & 0xFF));
    r.bytes.push_back(static_cast<std::uint8_t>(n >> 8));
    r.bytes.insert(r.bytes.end(), image.begin(), image.end());
    return r;
}

ReadResult read(ConstBytes file, ImageBytes image) {
    ReadResult r;
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    if (file.size() < kHeaderSize) {
        return refusal(ReadError::ShortHeader);
    }
    MemHeader h;
    h.settings.deviceAddress = file[18];
    h.settings.pageSize = file[19];
    h.settings.writeTimeMs = le16(file, 20);
    h.sizeField = le16(file, 22);
    h.imageSize = h.sizeField;
    r.header = h;

    const std::size_t stored = file.size() - kHeaderSize;
    // Example: size field 100, 200 bytes stored, 128-byte image: given = 100, rows = 100/16 = 6,
    // so 96 bytes are copied; partial is true (96 < 128) and truncated false (100 ≤ 128).
    const std::size_t given = std::min<std::size_t>(h.imageSize, stored); // bytes the file gives
    const std::size_t rows = std::min(given, image.size()) / kRowBytes;
    std::copy_n(file.begin() + kHeaderSize, rows * kRowBytes, image.begin());
    r.partial = rows * kRowBytes < image.size();
    r.truncated = h.imageSize > image.size();
    return r;
}

} // namespace SmallMemImage
