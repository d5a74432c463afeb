#include "ui/core/HexText.h"

#include "ui/frame/DialogSeam.h"

QString hexByte(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

std::optional<std::uint32_t> parseHex(const QString& text) {
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c.toUpper() >= 'A' && c.toUpper() <= 'F')
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

QString conversionErrorText(const QString& text) {
    return QStringLiteral("'$%1' is not a valid integer value").arg(text);
}

std::optional<std::uint32_t> parseHexOrComplain(const QString& text, QWidget* parent) {
    const auto value = parseHex(text);
    if (!value)
        dialogs().error(parent, conversionErrorText(text));
    return value;
}

bool isHexKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 8 || u == 9 || u == 13 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') ||
           (u >= 'a' && u <= 'f');
}
