#pragma once
// The sequence of an expert page: the message numbers Send Sequence and Send Continuously walk
// through, kept as text of two-digit decimal numbers joined by "," (for example 01,02,10).
// Entry i (from 1) is the two characters from position 3i - 2; the text of k entries is 3k - 1
// characters long. Also the decimal cells of the pages (delays).

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace SequenceText {

constexpr int MaxEntries = 64;
constexpr int MaxMessage = 64;

// The sequence editor's answer to a number above MaxMessage.
QString maximumMessageText();

// (length + 1) div 3.
int entryCount(const QString& text);
// The two characters of entry i (1-based).
QString entryText(const QString& text, int i);

// A sequence read from text or from the editor's cells: the numbers in order and the text.
struct Sequence {
    QString text;
    std::vector<int> entries;
};

// Reads a stored sequence text: every entry must be a decimal number from 1 to 64 and there
// are at most 64 of them. On failure `error` says why and nothing is returned.
std::optional<Sequence> parse(const QString& text, QString* error);

// The sequence editor's cells in order: a cell that is empty after trimming, or whose number is
// 0, is passed over; every other cell gives the next entry, written as two digits. A number
// above 64 or a cell that is no number gives nothing and `error` the text to show.
std::optional<Sequence> fromCells(const QStringList& cells, QString* error);

// A decimal number as the pages hold them: optional blanks in front, an optional sign, digits.
std::optional<int> parseDecimal(const QString& text);
// The conversion error shown for a decimal text that is no number.
QString decimalErrorText(const QString& text);

} // namespace SequenceText
