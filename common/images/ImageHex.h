#pragma once
// Hex digit helpers of the image readers and writers (internal to the images library).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
