// Fuzzes BinImage::read. First input byte: the device size; the rest: the file.
// Checks: no crash or sanitizer report; the image takes the file's first bytes and keeps the rest.

#include "images/MemImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 32, 128, 256, 1024, 4096};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n, 0xA5);
    const MemImage::ReadResult r = BinImage::read(file, image);
    if (!r.ok()) {
        __builtin_trap(); // BinImage never refuses a valid device size
    }
    const std::size_t given = std::min(n, file.size());
    if (!std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(given),
                    image.begin()) ||
        std::any_of(image.begin() + static_cast<std::ptrdiff_t>(given), image.end(),
                    [](std::uint8_t b) { return b != 0xA5; }) ||
        r.partial != (file.size() < n) || r.truncated != (file.size() > n)) {
        __builtin_trap();
    }
    (void)MemImage::describe(r);
    return 0;
}
