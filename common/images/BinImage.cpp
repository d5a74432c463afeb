#include "BinImage.h"

#include <algorithm>

namespace BinImage {

using namespace MemImage;

WriteResult write(ConstBytes image) {
    WriteResult r;
    if (image.empty() || image.size() % kRowBytes != 0) {
        r.error = WriteError::BadImageSize;
        return r;
    }
    r.bytes.assign(image.begin(), image.end());
    return r;
}

ReadResult read(ConstBytes file, ImageBytes image) {
    ReadResult r;
    if (image.empty() || image.size() % kRowBytes != 0) {
        r.error = ReadError::BadDeviceSize;
        return r;
    }
    const std::size_t n = std::min(file.size(), image.size());
    std::copy_n(file.begin(), n, image.begin());
    r.partial = file.size() < image.size();
    r.truncated = file.size() > image.size();
    return r;
}

} // namespace BinImage
