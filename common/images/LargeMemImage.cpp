/*
 * Builds and parses the large .mem layout. write() checks the image size, then lays out 18 zero
 * bytes, the address byte and a zero byte, and the write time, size and page size as little-endian
 * 16-bit fields through put16, followed by the image. read() checks the sizes first, then takes
 * the fields back with le16 and copies image bytes by the rule of the given Program. A refused
 * read therefore touches no image byte.
 */
#include "images/LargeMemImage.h"

#include <algorithm>

namespace LargeMemImage {

using namespace MemImage;

namespace {
std::uint16_t le16(ConstBytes b, std::size_t at) {
    // Low byte first: bytes 0x34, 0x12 give 0x1234. The caller must hold at + 1 inside `b`; read()
    // checks the header length before every call.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
} // namespace

WriteResult write(ConstBytes image, const MemSettings& settings) {
    WriteResult r;
    if (!isImageSize(image.size())) {
        return refusal(WriteError::BadImageSize);
    }
    if (image.size() > kMaxImageSize) {
        return refusal(WriteError::SizeNotInFormat);
    }
    r.bytes.reserve(kHeaderSize + image.size());
    r.bytes.assign(18, 0x00);
    // Bit 0 is cleared, so an address 0xA1 is stored as 0xA0.
    r.bytes.push_back(static_cast<std::uint8_t>(settings.deviceAddress & 0xFE));
    r.bytes.push_back(0x00);
    put16(r.bytes, settings.writeTimeMs);
    // 65536 does not fit 16 bits, so it is stored as 0xFFFF. No accepted image is 65535 bytes (not
    // a multiple of 16), so read() can take 0xFFFF back as 65536 without doubt.
    put16(r.bytes, image.size() == kMaxImageSize ? std::uint16_t{0xFFFF}
                                                 : static_cast<std::uint16_t>(image.size()));
    put16(r.bytes, settings.pageSize);
    r.bytes.insert(r.bytes.end(), image.begin(), image.end());
    return r;
}

ReadResult read(ConstBytes file, ImageBytes image, Program program) {
    ReadResult r;
    const std::size_t n = image.size();
    if (!isImageSize(n)) {
        return refusal(ReadError::BadDeviceSize);
    }
    if (file.size() < kHeaderSize) {
        return refusal(ReadError::ShortHeader);
    }
    // Program::Pardune needs all N image bytes present, and this is checked before anything is
    // copied.
    if (program == Program::Pardune && file.size() < kHeaderSize + n) {
        return refusal(ReadError::ShortFile);
    }
    MemHeader h;
    h.settings.deviceAddress = file[18];
    h.settings.writeTimeMs = le16(file, 20);
    h.sizeField = le16(file, 22);
    h.imageSize = h.sizeField == 0xFFFF ? 65536u : h.sizeField;
    h.settings.pageSize = le16(file, 24);
    r.header = h;
    // For example, a size field of 4096 read into a 2048-byte image sets truncated, and the load
    // still goes on.
    r.truncated = h.imageSize > n;

    const auto data = file.subspan(kHeaderSize);
    if (program == Program::Pardune) {
        std::copy_n(data.begin(), n, image.begin());
        return r;
    }
    // Only whole rows covered by both L and the file are copied. For example, L = 100, 200 data
    // bytes and n = 256 give given 100, rows 6 and 96 bytes copied, so partial is set.
    const std::size_t given = std::min<std::size_t>(h.imageSize, data.size());
    const std::size_t rows = std::min(given, n) / kRowBytes;
    std::copy_n(data.begin(), rows * kRowBytes, image.begin());
    r.partial = rows * kRowBytes < n;
    return r;
}

} // namespace LargeMemImage
