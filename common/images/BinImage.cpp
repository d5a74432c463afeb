#include "images/BinImage.h"

#include <algorithm>

namespace BinImage {

using namespace MemImage;

WriteResult write(ConstBytes image) {
    WriteResult r;
    if (!isImageSize(image.size())) {
        return refusal(WriteError::BadImageSize);
    }
    r.bytes.assign(image.begin(), image.end());
    return r;
}

ReadResult read(ConstBytes file, ImageBytes image) {
    ReadResult r;
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    const std::size_t n = std::min(file.size(), image.size());
    std::copy_n(file.begin(), n, image.begin());
    r.partial = file.size() < image.size();
    r.truncated = file.size() > image.size();
    return r;
}

} // namespace BinImage
