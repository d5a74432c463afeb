// Fuzzes HexImage::read. First input byte: the device size; the rest: the file.
// Checks: no crash or sanitizer report; a refusal leaves the image unchanged and reports no
// damage; a damaged file (partial) says where and what; a loaded image written again and read
// back is the same image, undamaged; lower-case hex digits read like upper-case ones (the file in
// upper case gives the same result and image); a start address record added as a last line
// changes nothing (it is skipped wherever it points), and nothing after an end record is read;
// the file given in pieces (of a size the input chooses) reads as given whole.

#include "images/MemImage.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

MemImage::ReadResult readInto(MemImage::ConstBytes file, MemImage::Bytes& image) {
    std::fill(image.begin(), image.end(), 0xA5);
    return HexImage::read(file, image);
}

bool sameOutcome(const MemImage::ReadResult& a, const MemImage::ReadResult& b) {
    return a.error == b.error && (!a.ok() || a.partial == b.partial) &&
           (a.ok() || a.line == b.line) && a.truncated == b.truncated;
}

bool sameRead(const MemImage::ReadResult& a, const MemImage::ReadResult& b) {
    return a.error == b.error && a.flaw == b.flaw && a.partial == b.partial && a.line == b.line &&
           a.truncated == b.truncated && a.text == b.text && a.message == b.message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 32, 128, 256, 1024, 4096, 65536};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n);
    const MemImage::ReadResult r = readInto(file, image);
    (void)MemImage::describe(r);
    if (!r.ok()) {
        if (r.partial || r.truncated || r.flaw != MemImage::ReadFlaw::None ||
            std::any_of(image.begin(), image.end(), [](std::uint8_t b) { return b != 0xA5; })) {
            __builtin_trap();
        }
    } else {
        if (r.partial != (r.flaw != MemImage::ReadFlaw::None) || (r.partial && r.message.empty())) {
            __builtin_trap(); // damage is reported with what it is
        }
        const MemImage::WriteResult w = HexImage::write(image);
        MemImage::Bytes again(n, 0x00);
        const MemImage::ReadResult back = w.ok() ? HexImage::read(w.bytes, again) : r;
        if (!w.ok() || !back.ok() || back.partial || again != image) {
            __builtin_trap();
        }
    }

    {
        const std::size_t pieceSize = 1 + (size * 31 + data[size / 2]) % 97;
        MemImage::Bytes pieces(n, 0x00);
        HexImage::Reader reader(pieces);
        for (std::size_t at = 0; at < file.size(); at += pieceSize) {
            reader.feed(file.subspan(at, std::min(pieceSize, file.size() - at)));
        }
        const MemImage::ReadResult p = reader.finish();
        if (!sameRead(p, r) || (r.ok() && pieces != image)) {
            __builtin_trap();
        }
    }

    MemImage::Bytes variant(file.begin(), file.end());
    MemImage::Bytes other(n);
    std::transform(variant.begin(), variant.end(), variant.begin(), [](std::uint8_t c) {
        return static_cast<std::uint8_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    });
    if (!sameOutcome(readInto(variant, other), r) || other != image) {
        __builtin_trap();
    }

    constexpr std::string_view kStart = "\n:0400000512345678E3";
    variant.assign(file.begin(), file.end());
    variant.insert(variant.end(), kStart.begin(), kStart.end());
    if (!sameOutcome(readInto(variant, other), r) || other != image) {
        __builtin_trap();
    }

    // Whatever follows a complete file is not read.
    if (r.ok() && !r.partial) {
        constexpr std::string_view kAfter = "\n;CRC=1234\n:10000000FF\nrubbish";
        variant.assign(file.begin(), file.end());
        variant.insert(variant.end(), kAfter.begin(), kAfter.end());
        if (!sameRead(readInto(variant, other), r) || other != image) {
            __builtin_trap();
        }
    }
    return 0;
}
