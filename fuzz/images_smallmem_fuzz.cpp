// Fuzzes SmallMemImage::read. First input byte: the device size; the rest: the file.
// Checks: no crash or sanitizer report; a refusal (only a short header) leaves the image
// unchanged; loaded rows are whole rows from offset 24, the others keep their bytes; a full
// load written again gives the same image and settings.

#include "images/MemImage.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 128, 256, 512, 1024, 2048, 32};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n, 0xA5);
    const MemImage::ReadResult r = SmallMemImage::read(file, image);
    (void)MemImage::describe(r);
    if (!r.ok()) {
        if (r.error != MemImage::ReadError::ShortHeader ||
            file.size() >= SmallMemImage::kHeaderSize ||
            std::any_of(image.begin(), image.end(), [](std::uint8_t b) { return b != 0xA5; })) {
            __builtin_trap();
        }
        return 0;
    }
    if (!r.header) {
        __builtin_trap();
    }
    const std::size_t rows = std::min<std::size_t>({r.header->imageSize, file.size() - 24, n}) / 16;
    if (!std::equal(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(rows * 16),
                    file.begin() + 24) ||
        std::any_of(image.begin() + static_cast<std::ptrdiff_t>(rows * 16), image.end(),
                    [](std::uint8_t b) { return b != 0xA5; })) {
        __builtin_trap();
    }
    const MemImage::WriteResult w = SmallMemImage::write(image, r.header->settings);
    if (w.ok()) {
        MemImage::Bytes again(n, 0);
        const MemImage::ReadResult back = SmallMemImage::read(w.bytes, again);
        if (!back.ok() || again != image || back.header->settings != r.header->settings ||
            back.partial) {
            __builtin_trap();
        }
    } else if (SmallMemImage::signature(n).has_value()) {
        __builtin_trap(); // the stored page size is a byte: writing must succeed
    }
    return 0;
}
