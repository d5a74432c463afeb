#include "images/ImageFile.h"

#include "images/ImageDialogs.h"

namespace MemImage {

namespace {

QByteArrayView view(ConstBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

} // namespace

SaveResult saveFileBytes(const QString& path, ConstBytes bytes) {
    return SafeFile::save(path, view(bytes));
}

OpenRule openRuleFor(Format format, MemVariant variant) {
    return format == Format::Mem && variant == MemVariant::Small ? OpenRule::ReadWriteShared
                                                                 : OpenRule::ReadOnly;
}

ReadResult loadImageFile(const QString& path, Format format, MemVariant variant, ImageBytes image,
                         std::optional<OpenRule> rule) {
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    const OpenRule openRule = rule.value_or(openRuleFor(format, variant));
    const SafeFile::Contents file =
        SafeFile::read(path, static_cast<qint64>(fileLimit(format, variant, image.size())),
                       openRule == OpenRule::ReadWriteShared ? SafeFile::Access::ReadWrite
                                                             : SafeFile::Access::ReadOnly);
    switch (file.failure) {
    case SafeFile::ReadFailure::None:
        break;
    case SafeFile::ReadFailure::CannotOpen: {
        ReadResult r = refusal(ReadError::CannotOpen);
        r.message = openRule == OpenRule::ReadWriteShared ? std::string(kFailedToOpen)
                                                          : file.reason.toStdString();
        return r;
    }
    case SafeFile::ReadFailure::NotRegularFile:
    case SafeFile::ReadFailure::TooLarge:
    case SafeFile::ReadFailure::ReadFailed: {
        ReadResult r = refusal(
            file.failure == SafeFile::ReadFailure::NotRegularFile ? ReadError::NotRegularFile
            : file.failure == SafeFile::ReadFailure::TooLarge     ? ReadError::FileTooLarge
                                                                  : ReadError::ReadFailed);
        r.message = file.reason.toStdString();
        return r;
    }
    }
    return read(format, variant,
                ConstBytes(reinterpret_cast<const std::uint8_t*>(file.bytes.constData()),
                           static_cast<std::size_t>(file.bytes.size())),
                image);
}

SaveResult saveImageFile(const QString& path, Format format, MemVariant variant, ConstBytes image,
                         const MemSettings& settings) {
    SafeFile::Writer out(path);
    const WriteError error = writeTo(format, variant, image, settings,
                                     [&out](ConstBytes piece) { return out.write(view(piece)); });
    if (error != WriteError::None && error != WriteError::Stopped) {
        return out.cancel(QString::fromStdString(describe(error)));
    }
    return out.commit(); // after Stopped: fails with the reason the write gave
}

} // namespace MemImage
