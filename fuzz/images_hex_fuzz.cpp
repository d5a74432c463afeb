// Fuzzes HexImage::read. First input byte: the device size; the rest: the file.
// Checks: no crash or sanitizer report; a refusal leaves the image unchanged; a loaded image
// written again and read back is the same image.

#include "MemImage.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 32, 128, 256, 1024, 4096, 65536};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n, 0xA5);
    const MemImage::ReadResult r = HexImage::read(file, image);
    (void)MemImage::describe(r);
    if (!r.ok()) {
        if (r.partial || r.truncated ||
            std::any_of(image.begin(), image.end(), [](std::uint8_t b) { return b != 0xA5; })) {
            __builtin_trap();
        }
        return 0;
    }
    if (r.partial) {
        __builtin_trap(); // the .hex reader always writes the whole buffer
    }
    const MemImage::WriteResult w = HexImage::write(image);
    MemImage::Bytes again(n, 0x00);
    if (!w.ok() || !HexImage::read(w.bytes, again).ok() || again != image) {
        __builtin_trap();
    }
    return 0;
}
