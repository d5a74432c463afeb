/*
 * Connects the format readers and writers to files on disk through SafeFile. A load picks the open
 * rule and size limit, turns SafeFile failures into ReadResult refusals, reads .hex text in pieces
 * through HexImage::Reader, and reads other formats whole before passing them to read(). A save
 * streams the writer's output into a SafeFile::Writer, which is then committed or cancelled.
 * readMessage turns any read result into the one text the windows show.
 */
#include "images/ImageFile.h"

#include "images/HexImage.h"
#include "images/ImageDialogs.h"

#include <algorithm>

namespace MemImage {

namespace {

// Reinterprets the bytes as chars without copying; the view is valid only while `bytes` is.
QByteArrayView view(ConstBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Only the small .mem rule opens the file read-write; every other rule maps to read-only access.
SafeFile::Access accessFor(OpenRule rule) {
    return rule == OpenRule::ReadWriteShared ? SafeFile::Access::ReadWrite
                                             : SafeFile::Access::ReadOnly;
}

// A file that was not read, as the readers report it.
ReadResult notRead(SafeFile::ReadFailure failure, const QString& reason, OpenRule rule) {
    // CannotOpen under the small .mem rule replaces the system's reason with the fixed
    // kFailedToOpen text. The other three failures map one to one onto ReadError and keep the
    // system's reason. None is no failure and yields an empty result.
    switch (failure) {
    case SafeFile::ReadFailure::None:
        break;
    case SafeFile::ReadFailure::CannotOpen: {
        ReadResult r = refusal(ReadError::CannotOpen);
        r.message =
            rule == OpenRule::ReadWriteShared ? std::string(kFailedToOpen) : reason.toStdString();
        return r;
    }
    case SafeFile::ReadFailure::NotRegularFile:
    case SafeFile::ReadFailure::TooLarge:
    case SafeFile::ReadFailure::ReadFailed: {
        ReadResult r =
            refusal(failure == SafeFile::ReadFailure::NotRegularFile ? ReadError::NotRegularFile
                    : failure == SafeFile::ReadFailure::TooLarge     ? ReadError::FileTooLarge
                                                                     : ReadError::ReadFailed);
        r.message = reason.toStdString();
        return r;
    }
    }
    return {};
}

// Reads a .hex file in one pass, piece by piece, straight into `target` (HexImage::Reader): the
// file's text is never whole in memory. On a refusal the target holds part of the file.
ReadResult readHexFile(const QString& path, std::size_t limit, OpenRule rule, ImageBytes target) {
    HexImage::Reader reader(target);
    const SafeFile::Head file = SafeFile::readPieces(
        path, static_cast<qint64>(limit),
        [&reader](QByteArrayView piece) {
            // Passes on feed()'s answer, which turns false once the reader refused the file or
            // read its end record.
            return reader.feed(ConstBytes(reinterpret_cast<const std::uint8_t*>(piece.data()),
                                          static_cast<std::size_t>(piece.size())));
        },
        accessFor(rule));
    // A file-level failure outranks whatever the reader saw, and finish() is then not called.
    if (!file.ok()) {
        return notRead(file.failure, file.reason, rule);
    }
    return reader.finish();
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
    // The device size is checked before any file is opened, so a bad size never touches the disk.
    if (!isImageSize(image.size())) {
        return refusal(ReadError::BadDeviceSize);
    }
    // An explicit rule overrides the format's own rule, for example to open a small .mem file
    // read-only.
    const OpenRule openRule = rule.value_or(openRuleFor(format, variant));
    const std::size_t limit = fileLimit(format, variant, image.size());
    if (format == Format::Hex) {
        // Into a copy: a refused file leaves the image as it was.
        Bytes buffer(image.size());
        const ReadResult r = readHexFile(path, limit, openRule, buffer);
        if (r.ok()) {
            std::copy(buffer.begin(), buffer.end(), image.begin());
        }
        return r;
    }
    const SafeFile::Contents file =
        SafeFile::read(path, static_cast<qint64>(limit), accessFor(openRule));
    if (!file.ok()) {
        return notRead(file.failure, file.reason, openRule);
    }
    return read(format, variant,
                ConstBytes(reinterpret_cast<const std::uint8_t*>(file.bytes.constData()),
                           static_cast<std::size_t>(file.bytes.size())),
                image);
}

ReadResult loadNewImage(const QString& path, Format format, MemVariant variant, std::size_t n,
                        std::uint8_t fill, QByteArray& image, std::optional<OpenRule> rule) {
    // The buffer starts uninitialised. On the paths below, the Reader or an explicit fill covers
    // all n bytes.
    image = QByteArray(static_cast<qsizetype>(n), Qt::Uninitialized);
    const ImageBytes bytes(reinterpret_cast<std::uint8_t*>(image.data()), n);
    // A .hex read with a valid size goes straight into the new image, with no copy, because a
    // refusal can simply refill it.
    if (format == Format::Hex && isImageSize(n)) {
        // Straight into the new image, which a refusal leaves as n bytes of `fill`.
        const OpenRule openRule = rule.value_or(openRuleFor(format, variant));
        const ReadResult r = readHexFile(path, fileLimit(format, variant, n), openRule, bytes);
        if (!r.ok()) {
            std::fill(bytes.begin(), bytes.end(), fill);
        }
        return r;
    }
    // Other formats, and any size that isImageSize rejects, are pre-filled and go through
    // loadImageFile. With a bad size, loadImageFile refuses with BadDeviceSize and the image stays
    // all `fill`.
    if (format != Format::Bin || !isImageSize(n)) {
        std::fill(bytes.begin(), bytes.end(), fill);
        return loadImageFile(path, format, variant, bytes, rule);
    }
    const OpenRule openRule = rule.value_or(openRuleFor(format, variant));
    const SafeFile::Head head =
        SafeFile::readHead(path, static_cast<qint64>(fileLimit(format, variant, n)), image.data(),
                           image.size(), accessFor(openRule));
    if (!head.ok()) {
        image.fill(static_cast<char>(fill));
        return notRead(head.failure, head.reason, openRule);
    }
    // Bytes past what the file held become `fill`; for example, n = 8192 and a 5000-byte file
    // leave 3192 bytes of fill. The result then compares the file's full size with n.
    std::fill(bytes.begin() + head.bytesRead, bytes.end(), fill);
    return BinImage::resultFor(static_cast<std::size_t>(head.fileSize), n);
}

QString readMessage(const QString& path, const ReadResult& result) {
    // File-level errors already carry their reason in `message`. Every other refusal is described
    // from the result itself. A read with no error but a flaw is reported as damaged, not as
    // refused.
    switch (result.error) {
    case ReadError::None:
        if (result.flaw == ReadFlaw::None)
            return {};
        return SafeFile::damagedText(path, QString::fromStdString(result.message) +
                                               QStringLiteral("; only what it holds was loaded"));
    case ReadError::CannotOpen:
    case ReadError::ReadFailed:
    case ReadError::NotRegularFile:
    case ReadError::FileTooLarge:
        return SafeFile::notOpenedText(path, QString::fromStdString(result.message));
    default:
        return SafeFile::notOpenedText(path, QString::fromStdString(describe(result)));
    }
}

SaveResult saveImageFile(const QString& path, Format format, MemVariant variant, ConstBytes image,
                         const MemSettings& settings) {
    SafeFile::Writer out(path);
    const WriteError error = writeTo(format, variant, image, settings,
                                     [&out](ConstBytes piece) { return out.write(view(piece)); });
    // Any writer error other than Stopped cancels the save with that error's text. Stopped means
    // the sink itself refused a block.
    if (error != WriteError::None && error != WriteError::Stopped) {
        return out.cancel(QString::fromStdString(describe(error)));
    }
    return out.commit(); // after Stopped: fails with the reason the write gave
}

} // namespace MemImage
