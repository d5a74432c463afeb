#include "images/ImageFile.h"

#include "images/ImageDialogs.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace MemImage {

FileBytes readFileBytes(const QString& path, std::size_t limit, OpenRule rule) {
    FileBytes r;
    QFile file(path);
    const QIODevice::OpenMode mode = rule == OpenRule::ReadWriteShared
                                         ? (QIODevice::ReadWrite | QIODevice::ExistingOnly)
                                         : QIODevice::ReadOnly;
    if (!file.open(mode)) {
        r.error = ReadError::CannotOpen;
        r.message = rule == OpenRule::ReadWriteShared ? std::string(kFailedToOpen)
                                                      : file.errorString().toStdString();
        return r;
    }
    // Read in chunks up to the limit, so that neither a huge file nor a size that changes under
    // us (a pipe, a growing file) can make us allocate more than the limit and a chunk.
    constexpr std::size_t kChunk = 1 << 20;
    for (;;) {
        const std::size_t want = std::min(kChunk, limit - r.bytes.size());
        if (want == 0) {
            char probe = 0;
            const qint64 got = file.read(&probe, 1);
            if (got < 0) {
                r.error = ReadError::ReadFailed;
                r.message = file.errorString().toStdString();
                r.bytes.clear();
                return r;
            }
            r.beyondLimit = got > 0;
            break;
        }
        const std::size_t old = r.bytes.size();
        r.bytes.resize(old + want);
        const qint64 got =
            file.read(reinterpret_cast<char*>(r.bytes.data() + old), static_cast<qint64>(want));
        if (got < 0) {
            r.error = ReadError::ReadFailed;
            r.message = file.errorString().toStdString();
            r.bytes.clear();
            return r;
        }
        r.bytes.resize(old + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    return r;
}

SaveResult saveFileBytes(const QString& path, ConstBytes bytes) {
    SaveResult r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.message = file.errorString();
        return r;
    }
    const qint64 written =
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        r.message = file.errorString();
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) {
        r.message = file.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

OpenRule openRuleFor(Format format, MemVariant variant) {
    return format == Format::Mem && variant == MemVariant::Small ? OpenRule::ReadWriteShared
                                                                 : OpenRule::ReadOnly;
}

ReadResult loadImageFile(const QString& path, Format format, MemVariant variant, ImageBytes image,
                         std::optional<OpenRule> rule) {
    ReadResult r;
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    const std::size_t limit = readLimit(format, variant, image.size());
    FileBytes file = readFileBytes(path, limit, rule.value_or(openRuleFor(format, variant)));
    if (!file.ok()) {
        r.error = file.error;
        r.message = std::move(file.message);
        return r;
    }
    const bool textFormat = format == Format::Hex || format == Format::Csv;
    if (textFormat && file.beyondLimit) {
        return refusal(ReadError::FileTooLarge);
    }
    r = read(format, variant, file.bytes, image);
    return r;
}

SaveResult saveImageFile(const QString& path, Format format, MemVariant variant, ConstBytes image,
                         const MemSettings& settings) {
    const WriteResult w = write(format, variant, image, settings);
    if (!w.ok()) {
        return {false, QString::fromStdString(describe(w.error))};
    }
    return saveFileBytes(path, w.bytes);
}

} // namespace MemImage
