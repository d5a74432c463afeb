/*
 * Turns register words into temperature steps and texts, and back, with no bus access. Each chip
 * namespace fixes a format and hands it to the two shared steps in tempsensor. The format gives
 * the right shift that drops the bits below the temperature, the degrees per step and the
 * decimals. The shared steps read the word as int16 and shift it, then scale the steps and append
 * °C. SE98 words keep their sign in bit 12 instead and are decoded by hand.
 */
#include "panels/sensors/TemperatureMath.h"

#include "ui/blocks/Readouts.h"
#include "ui/core/HexText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace lm75 {
int temperatureEighths(std::uint16_t word) {
    // 0x1900 gives 200 (25.000°C), and 0xFFE0 gives -1 (-0.125°C).
    return tempsensor::temperatureSteps(word, 5);
}

int thresholdCount(std::uint16_t word) {
    return tempsensor::temperatureSteps(word, 7);
}

std::uint16_t thresholdWord(int count) {
    // A negative count wraps to two's complement: 150 gives 0x4B00, and -1 gives 0xFF80.
    return static_cast<std::uint16_t>(count * 128);
}

QString temperatureText(int eighths) {
    return tempsensor::celsiusText(eighths, 0.125, 6, 3);
}

QString thresholdText(int count) {
    return tempsensor::celsiusText(count, 0.5, 6, 1);
}

QString wordText(std::uint16_t word) {
    return QStringLiteral("0x") + hexByte(word, 4);
}
} // namespace lm75

namespace tempsensor {
int temperatureSteps(std::uint16_t word, int shift) {
    // The int16 cast keeps the sign, and C++20 shifts negative values arithmetically, so 0xFFE0 >>
    // 5 gives -1, not 2047.
    return static_cast<std::int16_t>(word) >> shift;
}

QString celsiusText(int steps, double step, int precision, int decimals) {
    return fixedText(steps * step, precision, decimals) + QStringLiteral("°C");
}

int typedThresholdCount(double celsius) {
    const double doubled = std::clamp(celsius * 2, double(lm75::MinCount), double(lm75::MaxCount));
    return static_cast<int>(std::trunc(doubled));
}

QString thresholdEditText(int count) {
    return fixedText(count * 0.5, 15, 1);
}

std::optional<double> typedNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString notAFloatText(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

int tidleCount(int ms) {
    // Above 3100 ms the count stops at 31; below that it truncates, so 250 gives 2 and any
    // negative value gives 0.
    if (ms > MaxTidleCount * 100)
        return MaxTidleCount;
    return ms < 0 ? 0 : ms / 100;
}
} // namespace tempsensor

namespace pct2202 {
int temperatureSixteenths(std::uint16_t word, std::uint16_t config) {
    // 0x1900 gives 400 (25.0000°C) in the 12-bit format and 800 in the extended one.
    return tempsensor::temperatureSteps(word, (config & ExtendedMode) ? 3 : 4);
}

QString temperatureText(int sixteenths) {
    return tempsensor::celsiusText(sixteenths, 0.0625, 7, 4);
}
} // namespace pct2202

namespace sa56004 {
int eighths(std::uint8_t high, std::uint8_t low) {
    // High 0x19 and low 0x60 make 0x1960, which shifts to 203 (25.375).
    return tempsensor::temperatureSteps(static_cast<std::uint16_t>(high << 8 | (low & 0xE0)), 5);
}

QString degreesText(int value) {
    return fixedText(value * 0.125, 6, 3);
}

int byteDegrees(std::uint8_t value) {
    return static_cast<std::int8_t>(value);
}
} // namespace sa56004

namespace se98 {
namespace {
QString signedText(bool negative, double value) {
    return (negative ? QStringLiteral("-") : QStringLiteral("+")) + fixedText(value, 15, 2) +
           QStringLiteral("°C");
}
} // namespace

QString temperatureText(std::uint16_t word) {
    const bool negative = word & 0x1000;
    // 0x1FF0 gives 2040, which is negated within 11 bits to 8, shown as "-1.00°C".
    int eighths = (word & 0x0FFF) >> 1;
    if (negative)
        eighths = (0 - eighths) & 0x07FF;
    return signedText(negative, eighths * 0.125);
}

std::uint16_t tripWord(int sixteenths) {
    // -16 (-1.00) gives 0x1FF0; bits 1-0 are dropped, leaving quarter degrees.
    return static_cast<std::uint16_t>(sixteenths & 0x1FFC);
}

QString tripText(int sixteenths) {
    const bool negative = sixteenths < 0;
    return signedText(negative, ((negative ? -sixteenths : sixteenths) >> 2) * 0.25);
}

QString tripReadText(std::uint16_t word) {
    const bool negative = word & 0x1000;
    // A positive word is shifted whole, bits 15-13 included. A negative magnitude keeps 13 bits,
    // so the lowest trip, 1000 (-256.00), does not read as -0.00.
    const int quarters =
        negative ? (static_cast<std::uint16_t>(0 - word) & 0x1FFF) >> 2 : word >> 2;
    // 0x1FF0 negates to 0x0010, which is 4 quarters, shown as "-1.00°C".
    return signedText(negative, quarters * 0.25);
}

int steppedTrip(int sixteenths, int step) {
    return std::clamp(sixteenths + step, MinTrip, MaxTrip);
}
} // namespace se98

} // namespace kelmora
