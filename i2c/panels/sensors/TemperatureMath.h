#pragma once
// The conversions of the temperature windows, as pure functions: register words to temperatures
// and back, the texts the read-outs show, and the typed entries' bounds.

#include <QString>

#include <cstdint>
#include <optional>

namespace kelmora {

namespace lm75 {
// The Temp register in steps of 0.125 degC: its 11 high bits as a signed number.
int temperatureEighths(std::uint16_t word);
// A threshold register (Thyst, TOS) in steps of 0.5 degC: its 9 high bits as a signed number.
int thresholdCount(std::uint16_t word);
// The register word of a threshold count (count x 128 as a 16-bit word).
std::uint16_t thresholdWord(int count);
// "25.000°C", "-0.125°C": three decimals in the user's locale.
QString temperatureText(int eighths);
// "75.0°C": one decimal in the user's locale.
QString thresholdText(int count);
// "0x" and four upper-case hex digits.
QString wordText(std::uint16_t word);

constexpr int MinCount = -256; // -128.0 degC
constexpr int MaxCount = 255;  // 127.5 degC
} // namespace lm75

namespace tempsensor {
// The temperature steps of a register word: the word as a signed number shifted right
// arithmetically by `shift` (the bits below the temperature are no data).
int temperatureSteps(std::uint16_t word, int shift);
// `steps` x `step` with `decimals` decimals (at most `precision` significant digits) and "°C".
QString celsiusText(int steps, double step, int precision, int decimals);

// A typed threshold in degC as a count of half degrees: doubled, bounded to -256..255 and
// truncated toward zero (75.3 gives 150, -75.3 gives -150, 200 gives 255, -0.3 gives 0).
int typedThresholdCount(double celsius);
// The threshold edit's text: count x 0.5 with one decimal ("127.5", "-128.0").
QString thresholdEditText(int count);
// A number typed in the user's locale; nullopt for a text that is none.
std::optional<double> typedNumber(const QString& text);
// "'abc' is not a valid floating point value".
QString notAFloatText(const QString& text);

// The PCT2075 idle time: milliseconds typed to steps of 100 ms (0..31).
constexpr int MaxTidleCount = 31;
int tidleCount(int ms);
} // namespace tempsensor

namespace pct2202 {
// The configuration's extended-mode bit: the temperature has 13 bits instead of 12.
constexpr std::uint16_t ExtendedMode = 0x0010;
// The Temp register in steps of 0.0625 degC, in the format the configuration word names.
int temperatureSixteenths(std::uint16_t word, std::uint16_t config);
// "25.0000°C": four decimals in the user's locale.
QString temperatureText(int sixteenths);
} // namespace pct2202

namespace sa56004 {
// An 11-bit value of a high and a low byte (bits 7-5 of the low byte count) in steps of
// 0.125 degC.
int eighths(std::uint8_t high, std::uint8_t low);
// "25.375": three decimals in the user's locale.
QString degreesText(int eighths);
// An 8-bit register (setpoints, T_CRIT) in whole degrees, two's complement like the 11-bit
// values: C9 gives -55, 80 gives -128.
int byteDegrees(std::uint8_t value);
} // namespace sa56004

namespace se98 {
// The temperature register's flags.
constexpr std::uint16_t Act = 0x8000; // at or above the critical trip
constexpr std::uint16_t Aaw = 0x4000; // above the alarm window
constexpr std::uint16_t Baw = 0x2000; // below the alarm window
// "+25.00°C", "-1.00°C": the temperature of a register word in steps of 0.125 degC (bit 0,
// 1/16 degC, is not shown), with its sign and two decimals.
QString temperatureText(std::uint16_t word);
// An alarm trip as the window holds it (1/16 degC): the register value (AND 1FFC) and its text.
std::uint16_t tripWord(int sixteenths);
QString tripText(int sixteenths);
// The text of a trip register as read.
QString tripReadText(std::uint16_t word);
// A step of an alarm trip (16 course, 4 fine), stopping at -256.00 and +255.75 degC.
constexpr int MinTrip = -4096;
constexpr int MaxTrip = 4092;
int steppedTrip(int sixteenths, int step);
} // namespace se98

} // namespace kelmora
