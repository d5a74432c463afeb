/*
 * Dispatches by file type. It maps file names to a Format, picks the .mem variant from program and
 * device size, and routes write, writeTo and read to the per-format units. It also gives the size
 * cap a file must meet before it is read. The functions keep no state; the Format::Mem paths
 * depend on a MemVariant chosen first, usually by memVariantFor.
 */
#include "images/MemImage.h"

#include <algorithm>
#include <cctype>

namespace MemImage {

std::string_view extension(Format format) {
    switch (format) {
    case Format::Bin:
        return "bin";
    case Format::Hex:
        return "hex";
    case Format::Mem:
        return "mem";
    case Format::Csv:
        return "csv";
    }
    // Reached only for a value outside the enum.
    return {};
}

std::optional<Format> formatFromFileName(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    // With no dot the whole text is the extension, so "mem" and ".csv" both work. Only the last
    // suffix counts, so "a.bin.hex" gives Hex.
    const std::string_view ext =
        dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
    // Any suffix not exactly three characters long is refused at once, e.g. "x.hexx".
    if (ext.size() != 3) {
        return std::nullopt;
    }
    std::string lower;
    for (const char c : ext) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Compares against extension(), so names and suffixes cannot drift apart.
    for (const Format f : {Format::Bin, Format::Hex, Format::Mem, Format::Csv}) {
        if (lower == extension(f)) {
            return f;
        }
    }
    return std::nullopt;
}

MemVariant memVariantFor(Program program, std::size_t n) {
    if (program == Program::Kelmora) {
        // For example, 2048 bytes give Small and 2064 give LargeKelmora. On the Pardune side, 512
        // gives Small and 528 gives LargePardune.
        return n <= 2048 ? MemVariant::Small : MemVariant::LargeKelmora;
    }
    return n <= 512 ? MemVariant::Small : MemVariant::LargePardune;
}

WriteResult write(Format format, MemVariant variant, ConstBytes image,
                  const MemSettings& settings) {
    switch (format) {
    case Format::Bin:
        return BinImage::write(image);
    case Format::Hex:
        return HexImage::write(image);
    case Format::Csv:
        return CsvImage::write(image);
    case Format::Mem:
        return variant == MemVariant::Small ? SmallMemImage::write(image, settings)
                                            : LargeMemImage::write(image, settings);
    }
    return {WriteError::SizeNotInFormat, {}};
}

WriteError writeTo(Format format, MemVariant variant, ConstBytes image, const MemSettings& settings,
                   const Sink& sink) {
    switch (format) {
    case Format::Bin:
        // A .bin file is the image itself, so it goes to the sink uncopied; the size is checked
        // first so a refused write gives the sink nothing.
        if (!isImageSize(image.size())) {
            return WriteError::BadImageSize;
        }
        return sink(image) ? WriteError::None : WriteError::Stopped;
    case Format::Hex:
        return HexImage::writeTo(image, sink);
    case Format::Csv:
        return CsvImage::writeTo(image, sink);
    case Format::Mem:
        break;
    }
    // A .mem file holds at most 64 KB: built whole.
    const WriteResult w = write(format, variant, image, settings);
    // The error returns before the sink sees any piece.
    if (!w.ok()) {
        return w.error;
    }
    return sink(w.bytes) ? WriteError::None : WriteError::Stopped;
}

ReadResult read(Format format, MemVariant variant, ConstBytes file, ImageBytes image) {
    switch (format) {
    case Format::Bin:
        return BinImage::read(file, image);
    case Format::Hex:
        return HexImage::read(file, image);
    case Format::Csv:
        return CsvImage::read(file, image);
    case Format::Mem:
        switch (variant) {
        case MemVariant::Small:
            return SmallMemImage::read(file, image);
        case MemVariant::LargeKelmora:
            return LargeMemImage::read(file, image, Program::Kelmora);
        case MemVariant::LargePardune:
            return LargeMemImage::read(file, image, Program::Pardune);
        }
    }
    // Reached only for a Format or MemVariant value outside its enum.
    return refusal(ReadError::BadDeviceSize);
}

std::size_t fileLimit(Format format, MemVariant variant, std::size_t n) {
    // Extra allowance for text written by other tools, added once to the per-byte estimate.
    constexpr std::size_t kTextSlack = std::size_t{64} << 10;
    switch (format) {
    case Format::Bin:
        // For example, n = 4096 gives max(4096, 1 MB) = 1 MB, so a file from the largest window is
        // still read.
        return std::max(n, kLargestBinOrCsvImage);
    case Format::Mem:
        return (variant == MemVariant::Small ? SmallMemImage::kHeaderSize
                                             : LargeMemImage::kHeaderSize) +
               std::max(n, kLargestHexOrMemImage);
    case Format::Hex:
        // For example, any n up to 64 KB gives 16 × 65536 + 65536 = 1114112 bytes.
        return 16 * std::max(n, kLargestHexOrMemImage) + kTextSlack;
    case Format::Csv:
        return 8 * std::max(n, kLargestBinOrCsvImage) + kTextSlack;
    }
    return 0;
}

} // namespace MemImage
