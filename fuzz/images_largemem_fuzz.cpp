// Fuzzes LargeMemImage::read with the rules of both programs. First input byte: the device size
// and the program; the rest: the file.
// Checks: no crash or sanitizer report; refusals leave the image unchanged and happen only for
// the readers' own reasons (short header, short file); loaded bytes come from offset 26; a load
// written again reads back the same.

#include "images/MemImage.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::size_t kSizes[] = {16, 1024, 2048, 4096, 65536, 256, 32, 8192};
    if (size == 0) {
        return 0;
    }
    const std::size_t n = kSizes[data[0] % std::size(kSizes)];
    const auto program = (data[0] & 0x80) ? MemImage::Program::Pardune : MemImage::Program::Kelmora;
    const MemImage::ConstBytes file(data + 1, size - 1);
    MemImage::Bytes image(n, 0xA5);
    const MemImage::ReadResult r = LargeMemImage::read(file, image, program);
    (void)MemImage::describe(r);
    const auto unchanged = [&] {
        return std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0xA5; });
    };
    if (!r.ok()) {
        const bool expected = (r.error == MemImage::ReadError::ShortHeader && file.size() < 26) ||
                              (r.error == MemImage::ReadError::ShortFile &&
                               program == MemImage::Program::Pardune && file.size() < 26 + n);
        if (!expected || !unchanged()) {
            __builtin_trap();
        }
        return 0;
    }
    const std::size_t loaded =
        program == MemImage::Program::Pardune
            ? n
            : std::min<std::size_t>({r.header->imageSize, file.size() - 26, n}) / 16 * 16;
    if (!std::equal(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(loaded),
                    file.begin() + 26) ||
        std::any_of(image.begin() + static_cast<std::ptrdiff_t>(loaded), image.end(),
                    [](std::uint8_t b) { return b != 0xA5; }) ||
        r.truncated != (r.header->imageSize > n)) {
        __builtin_trap();
    }
    const MemImage::WriteResult w = LargeMemImage::write(image, r.header->settings);
    MemImage::Bytes again(n, 0);
    const MemImage::ReadResult back = LargeMemImage::read(w.bytes, again, program);
    if (!w.ok() || !back.ok() || again != image || back.partial || back.truncated ||
        back.header->settings.pageSize != r.header->settings.pageSize ||
        back.header->settings.writeTimeMs != r.header->settings.writeTimeMs ||
        back.header->settings.deviceAddress != (r.header->settings.deviceAddress & 0xFE)) {
        __builtin_trap();
    }
    return 0;
}
