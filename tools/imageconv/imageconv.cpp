// imageconv --size N [options] IN OUT
// Converts a memory image file into another format, each chosen by its extension (.bin, .hex,
// .mem, .csv), for a device of N bytes, exactly as the memory windows of Kelmora and Pardune
// read and write them.

#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "images/SafeFile.h"

#include <QString>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Exit statuses of main, in the order the usage text lists them; every argument error goes through
// usage(), which returns kUsage.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "Usage: imageconv --size N [options] IN OUT\n"
    "Converts a memory image file between .bin, .hex, .mem and .csv (each chosen by its\n"
    "extension) for a device of N bytes, as Kelmora and Pardune read and write them.\n"
    "\n"
    "Options:\n"
    "  --size N              device size in bytes (decimal or 0x...), a multiple of 16\n"
    "  --program P           kelmora (default) or pardune: whose .mem rules apply\n"
    "  --mem small|large     .mem layout (default: by program and size; Kelmora's small\n"
    "                        windows go to 2048 bytes, Pardune's to 512)\n"
    "  --fill XX             value of the bytes the input does not give (default FF,\n"
    "                        as in a newly opened window)\n"
    "  --address XX          device address for a .mem output (default: the input .mem's,\n"
    "                        else A0)\n"
    "  --page-size N         page size for a .mem output (default: the input .mem's, else 0)\n"
    "  --write-time MS       write time for a .mem output (default: the input .mem's, else 0)\n"
    "  --strict              a partial, truncated or damaged input (a .hex file cut short\n"
    "                        or with a wrong checksum) is an error\n"
    "  -q, --quiet           no warnings\n"
    "  -h, --help            this text\n"
    "\n"
    "Exit status: 0 converted (warnings on standard error), 1 input refused or output not\n"
    "written (nothing is written then), 2 wrong usage.\n";

// Reads a whole decimal or 0x-prefixed hex number no greater than max, else nullopt: "0x800" gives
// 2048, while "12k" (parsing stops before k), "0x" (empty after the prefix) and a value beyond
// unsigned long (errc::result_out_of_range) are all refused.
std::optional<unsigned long> parseNumber(std::string_view text, unsigned long max) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

// Takes one byte in hex with or without 0x, so "A0" and "0xa0" both give 0xA0; anything
// MemImage::parseHexText accepts is still refused when it is above 0xFF.
std::optional<std::uint8_t> parseHexByte(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    const auto v = MemImage::parseHexText(text);
    if (!v || *v > 0xFF) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*v);
}

// Prints the complaint and then the whole usage text to standard error, and returns kUsage so each
// caller can end main with return usage(...).
int usage(const std::string& message) {
    std::fprintf(stderr, "imageconv: %s\n\n%s", message.c_str(), kUsageText);
    return kUsage;
}

} // namespace

int main(int argc, char** argv) {
    using namespace MemImage;
    // Options left empty here are filled in later, from the program and size or from the input
    // .mem header; only fill has a fixed default.
    std::optional<std::size_t> size;
    Program program = Program::Kelmora;
    std::optional<bool> smallMem;
    std::uint8_t fill = 0xFF;
    std::optional<std::uint8_t> address;
    std::optional<std::uint16_t> pageSize;
    std::optional<std::uint16_t> writeTime;
    bool strict = false;
    bool quiet = false;
    // Positional arguments in the order given: the input first, then the output.
    std::string paths[2];
    int pathCount = 0;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value by advancing i, so the loop then skips it;
        // the value is taken even when it starts with '-'. When no argument is left, it prints the
        // usage itself, so callers only need to return kUsage.
        auto value = [&](std::string_view option) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                usage(std::string(option) + " needs a value");
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // Help ends the run at once with status 0, and any later argument is ignored.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsageText, stdout);
            return kOk;
        } else if (arg == "--size") {
            const auto v = value(arg);
            if (!v) {
                return kUsage;
            }
            // Sizes are capped at 1 << 30 and must be a whole number of kRowBytes rows; taking the
            // 16 that the message states, 2048 or 0x800 pass, while 100 is refused because 100 %
            // 16 leaves 4.
            const auto n = parseNumber(*v, 1ul << 30);
            if (!n || *n == 0 || *n % kRowBytes != 0) {
                return usage("--size must be a positive multiple of 16, not \"" + std::string(*v) +
                             "\"");
            }
            size = *n;
        } else if (arg == "--program") {
            const auto v = value(arg);
            if (!v) {
                return kUsage;
            }
            if (*v == "kelmora") {
                program = Program::Kelmora;
            } else if (*v == "pardune") {
                program = Program::Pardune;
            } else {
                return usage("--program is kelmora or pardune, not \"" + std::string(*v) + "\"");
            }
        } else if (arg == "--mem") {
            const auto v = value(arg);
            if (!v) {
                return kUsage;
            }
            if (*v != "small" && *v != "large") {
                return usage("--mem is small or large, not \"" + std::string(*v) + "\"");
            }
            // Only an explicit --mem sets this; without it, the layout comes from memVariantFor.
            smallMem = *v == "small";
        } else if (arg == "--fill" || arg == "--address") {
            // One branch serves both byte options. A conditional lvalue picks fill, or
            // address.emplace(), which engages the optional and yields its byte, and the parsed
            // value is assigned to it; a repeated option overrides the earlier one.
            const auto v = value(arg);
            if (!v) {
                return kUsage;
            }
            const auto b = parseHexByte(*v);
            if (!b) {
                return usage(std::string(arg) + " must be a hex byte, not \"" + std::string(*v) +
                             "\"");
            }
            (arg == "--fill" ? fill : address.emplace()) = *b;
        } else if (arg == "--page-size" || arg == "--write-time") {
            const auto v = value(arg);
            if (!v) {
                return kUsage;
            }
            // The 0xFFFF cap lets the value be narrowed to uint16_t without losing bits; a
            // conditional again chooses whether pageSize or writeTime receives it.
            const auto n = parseNumber(*v, 0xFFFF);
            if (!n) {
                return usage(std::string(arg) + " must be a number from 0 to 65535, not \"" +
                             std::string(*v) + "\"");
            }
            (arg == "--page-size" ? pageSize : writeTime) = static_cast<std::uint16_t>(*n);
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "-q" || arg == "--quiet") {
            quiet = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return usage("unknown option \"" + std::string(arg) + "\"");
        } else if (pathCount < 2) {
            paths[pathCount++] = std::string(arg);
        } else {
            return usage("more than two files given");
        }
    }
    // Required arguments are checked only after the loop, so options and files may come in any
    // order.
    if (!size) {
        return usage("--size N is required");
    }
    if (pathCount != 2) {
        return usage("give the input and the output file");
    }
    // The format of each file comes only from its extension; both results are checked before they
    // are dereferenced below.
    const auto inFormat = formatFromFileName(paths[0]);
    const auto outFormat = formatFromFileName(paths[1]);
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? inFormat : outFormat)) {
            return usage("\"" + paths[k] + "\" has no image extension (.bin, .hex, .mem or .csv)");
        }
    }
    // An explicit --mem overrides the default: small maps to the shared Small layout, and large to
    // the large layout of the chosen --program.
    MemVariant variant = memVariantFor(program, *size);
    if (smallMem) {
        variant = *smallMem ? MemVariant::Small
                            : (program == Program::Kelmora ? MemVariant::LargeKelmora
                                                           : MemVariant::LargePardune);
    }

    // Paths arrive in the locale's 8-bit encoding, so they are converted from that encoding rather
    // than from UTF-8.
    const QString inPath = QString::fromLocal8Bit(paths[0].c_str());
    const QString outPath = QString::fromLocal8Bit(paths[1].c_str());
    // The windows' small .mem reader insists on opening the file for writing too; a converter
    // only reads its input.
    QByteArray imageBytes;
    const ReadResult r =
        loadNewImage(inPath, *inFormat, variant, *size, fill, imageBytes, OpenRule::ReadOnly);
    // A read-only view of the loaded bytes that borrows imageBytes, which lives until the end of
    // main.
    const ConstBytes image(reinterpret_cast<const std::uint8_t*>(imageBytes.constData()), *size);
    if (!r.ok()) {
        std::fprintf(stderr, "imageconv: %s: %s\n", paths[0].c_str(), describe(r).c_str());
        return kRefused;
    }
    // A partial or truncated input is still converted unless --strict is given, in which case it
    // ends with status 1 before any output is written; --quiet silences only this warning, not the
    // errors that end the run.
    if (r.partial || r.truncated) {
        const std::string note = describe(r);
        if (strict) {
            std::fprintf(stderr, "imageconv: %s: %s (--strict)\n", paths[0].c_str(), note.c_str());
            return kRefused;
        }
        if (!quiet) {
            std::fprintf(stderr, "imageconv: warning: %s: %s\n", paths[0].c_str(), note.c_str());
        }
    }

    // Settings start from the input .mem's header when it has one; otherwise page size and write
    // time start at 0. Each option given then replaces only its own field, so an input with page
    // size 16 plus --write-time 5 is written with 16 and 5.
    MemSettings settings;
    if (r.header) {
        settings = r.header->settings;
    } else {
        settings.pageSize = 0;
        settings.writeTimeMs = 0;
    }
    if (address) {
        settings.deviceAddress = *address;
    }
    if (pageSize) {
        settings.pageSize = *pageSize;
    }
    if (writeTime) {
        settings.writeTimeMs = *writeTime;
    }
    // The output goes straight from the image into the file, block by block.
    const SaveResult s = saveImageFile(outPath, *outFormat, variant, image, settings);
    // On failure, the save message is passed through SafeFile::namingPath together with the output
    // path before it is printed, and the status is 1.
    if (!s.ok) {
        std::fprintf(stderr, "imageconv: %s\n",
                     SafeFile::namingPath(s.message, outPath).toLocal8Bit().constData());
        return kRefused;
    }
    return kOk;
}
