#include "images/MemImage.h"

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
    return {};
}

std::optional<Format> formatFromFileName(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    const std::string_view ext =
        dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
    if (ext.size() != 3) {
        return std::nullopt;
    }
    std::string lower;
    for (const char c : ext) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const Format f : {Format::Bin, Format::Hex, Format::Mem, Format::Csv}) {
        if (lower == extension(f)) {
            return f;
        }
    }
    return std::nullopt;
}

MemVariant memVariantFor(Program program, std::size_t n) {
    if (program == Program::Kelmora) {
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
    return refusal(ReadError::BadDeviceSize);
}

std::size_t readLimit(Format format, MemVariant variant, std::size_t n) {
    switch (format) {
    case Format::Bin:
        return n + 1;
    case Format::Mem:
        return (variant == MemVariant::Small ? SmallMemImage::kHeaderSize
                                             : LargeMemImage::kHeaderSize) +
               n + 1;
    case Format::Hex:
    case Format::Csv:
        break;
    }
    // A written .hex takes 45 and a .csv 49 characters per 16 bytes; allow far more (comments of
    // other tools, short records, repeated records) but not unbounded input.
    return (std::size_t{16} << 20) + 64 * n;
}

} // namespace MemImage
