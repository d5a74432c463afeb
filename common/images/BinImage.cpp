/*
 * Writes an image as its raw bytes and copies a file's bytes straight into an image. The reader
 * flags a file shorter than the image as partial and a longer one as truncated.
 */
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

ReadResult resultFor(std::size_t fileSize, std::size_t n) {
    ReadResult r;
    r.partial = fileSize < n;
    r.truncated = fileSize > n;
    return r;
}

ReadResult read(ConstBytes file, ImageBytes image) {
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    // Copies min(file, image) bytes. A 10-byte file into a 16-byte image fills addresses 0 to 9,
    // and 10 to 15 keep their value.
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    return resultFor(file.size(), image.size());
}

} // namespace BinImage
