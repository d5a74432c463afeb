/*
 * Converts sequences between the stored comma text and lists of message numbers, and reads the
 * pages' decimal cells. parse reads the fixed three-character slots of a stored text and checks
 * their count and range. fromCells rebuilds the text from the editor's cells, passing over blanks
 * and zeros. Both read numbers through parseDecimal and report a failure by writing the reason
 * into the caller's error string.
 */
#include "ui/core/SequenceText.h"

#include <limits>

namespace SequenceText {

QString maximumMessageText() {
    return QStringLiteral("The maximum Msg #\ris 64 in the Sequencer");
}

int entryCount(const QString& text) {
    return static_cast<int>((text.size() + 1) / 3);
}

QString entryText(const QString& text, int i) {
    // Entry 1 starts at position 0 and entry 3 at position 6. The separators are never checked.
    return text.mid(3 * (i - 1), 2);
}

std::optional<Sequence> parse(const QString& text, QString* error) {
    const int count = entryCount(text);
    // A text of 194 characters gives (194 + 1) / 3 = 65 entries and is refused before any entry is
    // read.
    if (count > MaxEntries) {
        *error = QStringLiteral("The sequence holds more than %1 entries.").arg(MaxEntries);
        return std::nullopt;
    }
    Sequence sequence{text, {}};
    for (int i = 1; i <= count; ++i) {
        const QString entry = entryText(text, i);
        // parseDecimal allows a leading blank or sign, so entries such as " 5" or "+5" are read as
        // 5.
        const auto number = parseDecimal(entry);
        if (!number) {
            *error = decimalErrorText(entry);
            return std::nullopt;
        }
        // Zero and negative numbers are refused here, whereas fromCells passes over cells whose
        // number is 0 or below.
        if (*number < 1 || *number > MaxMessage) {
            *error = QStringLiteral("Sequence entry %1 names message %2; messages run from 01 "
                                    "to %3.")
                         .arg(i)
                         .arg(entry)
                         .arg(MaxMessage);
            return std::nullopt;
        }
        sequence.entries.push_back(*number);
    }
    return sequence;
}

std::optional<Sequence> fromCells(const QStringList& cells, QString* error) {
    Sequence sequence;
    QStringList parts;
    for (const QString& cell : cells) {
        const QString trimmed = cell.trimmed();
        if (trimmed.isEmpty())
            continue;
        const auto number = parseDecimal(trimmed);
        if (!number) {
            *error = decimalErrorText(trimmed);
            return std::nullopt;
        }
        // The too-large check comes before the zero check, so a negative cell such as "-3" is
        // passed over without an error.
        if (*number > MaxMessage) {
            *error = maximumMessageText();
            return std::nullopt;
        }
        if (*number <= 0)
            continue;
        sequence.entries.push_back(*number);
        // Every kept number is 1 to 64, so the two-digit form is exact: "7" becomes "07", and the
        // rebuilt text keeps the slot layout.
        parts << QStringLiteral("%1").arg(*number, 2, 10, QLatin1Char('0'));
    }
    // When every cell is blank the result is an empty text with no entries, which still counts as
    // success.
    sequence.text = parts.join(QLatin1Char(','));
    return sequence;
}

std::optional<int> parseDecimal(const QString& text) {
    qsizetype i = 0;
    // Only spaces are skipped, not tabs. A trailing space fails in the digit loop, so "5 " is no
    // number.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    // Blank text, or a sign alone, is no number.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is checked after each digit, so the long long never overflows. The bound is
        // INT_MAX for both signs, so "-2147483648" is refused.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

QString decimalErrorText(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace SequenceText
