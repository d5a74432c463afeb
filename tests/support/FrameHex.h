#pragma once
// Frames of the adapter as text and back: "01 00 00 02 C0 06 59".

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Each frame as its bytes in upper-case hex, separated by spaces.
inline QStringList hexFrames(const std::vector<Bytes>& frames) {
    QStringList out;
    for (const Bytes& frame : frames) {
        QStringList bytes;
        for (const std::uint8_t b : frame)
            bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        out << bytes.join(QLatin1Char(' '));
    }
    return out;
}

// The bytes of a text of hex pairs; spaces between them are skipped.
inline Bytes hexBytes(const char* text) {
    Bytes bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return bytes;
}
