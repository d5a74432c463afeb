#pragma once
// Hex digit helpers of the image readers and writers, and the text writers' output blocks
// (internal to the images library).

#include "images/MemImageTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MemImage {

// The output of a text writer, handed to the sink in blocks of 64 KB, so that a large image is
// written without its whole text in memory.
class BlockOut {
public:
    static constexpr std::size_t kMaxPiece = 256; // characters a writer puts between room() calls

    explicit BlockOut(const Sink& sink) : sink_(sink), buffer_(kBlock) {}
    // Where the next piece of at most kMaxPiece characters goes; done() takes its end.
    char* room() {
        if (kBlock - used_ < kMaxPiece) {
            flush();
        }
        return buffer_.data() + used_;
    }
    void done(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    // Hands what is there to the sink; false once the sink refused a block.
    bool flush() {
        if (used_ != 0 && ok_) {
            ok_ = sink_(ConstBytes(reinterpret_cast<const std::uint8_t*>(buffer_.data()), used_));
        }
        used_ = 0;
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;
    const Sink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

} // namespace MemImage

namespace MemImage::Hex {

// Value of a hex digit of either case, or -1.
constexpr int digitOf(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

struct DigitTable {
    std::array<std::int8_t, 256> value{};
    constexpr DigitTable() {
        for (int c = 0; c < 256; ++c) {
            value[static_cast<std::size_t>(c)] =
                static_cast<std::int8_t>(digitOf(static_cast<unsigned char>(c)));
        }
    }
};
inline constexpr DigitTable kDigits{};

inline int digit(unsigned char c) {
    return kDigits.value[c];
}

// The two upper-case digits of every byte value, for writers.
struct ByteTexts {
    std::array<std::array<char, 2>, 256> text{};
    constexpr ByteTexts() {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int v = 0; v < 256; ++v) {
            text[v] = {digits[v >> 4], digits[v & 15]};
        }
    }
};
inline constexpr ByteTexts kByteTexts{};

inline char* putByte(char* out, std::uint8_t value) {
    out[0] = kByteTexts.text[value][0];
    out[1] = kByteTexts.text[value][1];
    return out + 2;
}

inline void appendByte(std::string& out, std::uint8_t value) {
    out.append(kByteTexts.text[value].data(), 2);
}

// Two hex digits at p (p must have 2 readable chars); -1 when either is no hex digit.
inline int pair(const char* p) {
    const int hi = digit(static_cast<unsigned char>(p[0]));
    const int lo = digit(static_cast<unsigned char>(p[1]));
    return (hi < 0 || lo < 0) ? -1 : (hi << 4) | lo;
}

// The text for ReadResult::text: at most 24 characters, others than printable ASCII as \xNN.
std::string printable(std::string_view text);

} // namespace MemImage::Hex
