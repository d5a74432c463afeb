// Fuzzes CsvImage::read. First input byte: the device size; the rest: the file.
// Checks: no crash or sanitizer report; a refusal leaves the image unchanged; a loaded image
// written again and read back is the same image.

#include "images/MemImage.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 32, 48, 256, 4096};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n, 0xA5);
    const MemImage::ReadResult r = CsvImage::read(file, image);
    (void)MemImage::describe(r);
    if (!r.ok()) {
        if (r.error != MemImage::ReadError::NotHexNumber || r.line == 0 || r.field == 0 ||
            std::any_of(image.begin(), image.end(), [](std::uint8_t b) { return b != 0xA5; })) {
            __builtin_trap();
        }
        (void)MemImage::conversionErrorText(r);
        return 0;
    }
    const MemImage::WriteResult w = CsvImage::write(image);
    MemImage::Bytes again(n, 0x00);
    const MemImage::ReadResult back = CsvImage::read(w.bytes, again);
    if (!w.ok() || !back.ok() || back.partial || back.truncated || again != image) {
        __builtin_trap();
    }
    return 0;
}
