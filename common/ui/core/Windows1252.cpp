/*
 * Converts between Windows-1252 bytes and QString. Decoding maps 0x80 to 0x9F through the
 * HighControls table and every other byte to the code point of the same value. Encoding either
 * puts "?" for characters the code page lacks or refuses the whole text.
 */
#include "ui/core/Windows1252.h"

#include <QList>

#include <array>

namespace {
// 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of `c`; nothing when the code page lacks it.
std::optional<char> byteOf(char32_t c) {
    // ASCII and 0xA0 to 0xFF have the same code points as the byte values, so the byte is the
    // character itself.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Other characters are looked up among the 32 table entries; an entry's index plus 0x80 is its
    // byte.
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}
} // namespace

QString fromWindows1252(QByteArrayView bytes) {
    const QLatin1StringView latin1(bytes.data(), bytes.size());
    // Text that is ASCII throughout is converted directly, without the per-byte loop.
    if (QtPrivate::isAscii(latin1))
        return QString(latin1);
    // One UTF-16 unit per byte is enough, as every table entry fits in 16 bits; the loop fills the
    // whole buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits becomes one "?" rather than two.
    for (const char32_t c : text.toUcs4())
        bytes.append(byteOf(c).value_or('?'));
    return bytes;
}

std::optional<QByteArray> toWindows1252Exactly(QStringView text) {
    // ASCII-only text maps one to one through toLatin1.
    if (QtPrivate::isAscii(text))
        return text.toLatin1();
    // Sized at one byte per UTF-16 unit. Each unit either writes exactly one byte or ends the
    // conversion.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    // A UTF-16 pair or half of one is no character of the code page either.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
        } else if (const std::optional<char> byte = byteOf(u)) {
            *out++ = *byte;
        } else {
            // One unmappable unit throws away the bytes written so far; there is no partial
            // result.
            return std::nullopt;
        }
    }
    return bytes;
}
