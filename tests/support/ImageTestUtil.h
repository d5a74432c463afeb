#pragma once
// Helpers of the image tests.

#include "images/MemImage.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace ImageTest {

inline MemImage::Bytes bytesOf(std::string_view text) {
    return MemImage::Bytes(text.begin(), text.end());
}

inline std::string textOf(const MemImage::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline MemImage::Bytes filled(std::size_t n, std::uint8_t value) {
    return MemImage::Bytes(n, value);
}

// A reproducible image of n bytes with some all-FF rows in it (so that .hex leaves lines out).
inline MemImage::Bytes randomImage(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    MemImage::Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(gen());
    }
    for (std::size_t row = 0; row < n / 16; row += 5) {
        std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(row * 16), 16, 0xFF);
    }
    return b;
}

inline MemImage::Bytes counting(std::size_t n) {
    MemImage::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = static_cast<std::uint8_t>(i);
    }
    return b;
}

inline void putLe16(MemImage::Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

} // namespace ImageTest
