// The read-outs of the LED windows: fixed-point texts and the register conversions behind them.

#include "panels/led/LedReadouts.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kelmora;

namespace {
// Checks fixedText, which formats a double under two limits at once, a count of significant digits
// and a count of decimals, along with the blink, duty and group conversions whose results the LED
// windows show through it. Each test sets the default QLocale to C, or to German for the
// separator, and puts the saved one back at its end, so expected texts do not depend on the
// machine's locale. Each table row holds a value, the two limits and the exact text expected.
struct FixedCase {
    double value;
    int precision;
    int decimals;
    const char* text;
};

// The coarser limit wins: 99.609375 at five significant digits would keep three decimals, but two
// decimals keeps fewer, so it rounds once to 99.61. 9.9996 rounds at three decimals to 10.000.
TEST(LedReadouts, FixedTextRoundsOnceAtTheCoarserLimit) {
    // Saves the current default locale so it can be restored after the cases; EXPECT failures do
    // not return early, so the restore still runs after one fails.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const FixedCase cases[] = {
        {0.0, 5, 2, "0.00"},         {1.0 / 152, 5, 3, "0.007"}, // 0.0065789...
        {152.0, 6, 3, "152.000"},    {0.15625, 6, 5, "0.15625"},
        {0.15625, 6, 3, "0.156"},    {99.609375, 5, 2, "99.61"},
        {0.390625, 5, 2, "0.39"},    {0.125, 5, 2, "0.13"},    // halves away from zero
        {-0.125, 5, 2, "-0.13"},     {-0.0004, 5, 3, "0.000"}, // no sign on a zero
        {0.0004, 5, 3, "0.000"},     {0.0005, 5, 3, "0.001"},
        {9.9996, 5, 3, "10.000"}, // the carry adds a digit
        {10.6666667, 5, 2, "10.67"}, {1.0, 5, 0, "1"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(fixedText(c.value, c.precision, c.decimals).toStdString(), c.text)
            << c.value << " P" << c.precision << " D" << c.decimals;
    QLocale::setDefault(saved);
}

TEST(LedReadouts, FixedTextUsesTheLocaleDecimalSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 40/256 is exactly 0.15625, so the comma is the only difference from the C text.
    EXPECT_EQ(fixedText(40.0 / 256, 6, 5).toStdString(), "0,15625");
    EXPECT_EQ(fixedText(152.0, 6, 3).toStdString(), "152,000");
    QLocale::setDefault(saved);
}

struct BlinkCase {
    std::uint8_t prescaler;
    int timeBase;
    const char* period;    // 5 significant digits, 3 decimals
    const char* frequency; // 6 significant digits, 3 decimals
};

TEST(LedReadouts, PeriodsAndFrequenciesOfTheBlinkChannels) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // The rows fit a period of (prescaler + 1) / timeBase and a frequency that is its inverse: 255
    // with 152 gives 256/152 = 1.684 and 152/256 = 0.594, and 151 with 152 gives exactly 1.000 for
    // both.
    const BlinkCase cases[] = {
        {0, 152, "0.007", "152.000"}, {255, 152, "1.684", "0.594"}, {255, 40, "6.400", "0.156"},
        {0, 40, "0.025", "40.000"},   {151, 152, "1.000", "1.000"}, {39, 40, "1.000", "1.000"},
    };
    for (const BlinkCase& c : cases) {
        EXPECT_EQ(fixedText(blinkPeriod(c.prescaler, c.timeBase), 5, 3).toStdString(), c.period)
            << int(c.prescaler) << "/" << c.timeBase;
        EXPECT_EQ(fixedText(blinkFrequency(c.prescaler, c.timeBase), 6, 3).toStdString(),
                  c.frequency)
            << int(c.prescaler) << "/" << c.timeBase;
    }
    // With five decimals the frequency 40/256 shows whole as 0.15625, where the three-decimal row
    // above cuts it to 0.156.
    EXPECT_EQ(fixedText(blinkFrequency(255, 40), 6, 5).toStdString(), "0.15625");
    EXPECT_EQ(fixedText(blinkFrequency(0, 40), 6, 5).toStdString(), "40.00000");
    QLocale::setDefault(saved);
}

struct DutyCase {
    std::uint8_t pwm;
    const char* plain;   // p / 256 x 100
    const char* inverse; // 100 - p / 256 x 100
};

TEST(LedReadouts, DutyCyclesAndGroupPeriods) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // The rows trace p / 256 x 100: 128 gives 50.00 and 255 gives 99.609375, shown as 99.61, and
    // the inverse is 100 minus that.
    const DutyCase duties[] = {
        {0, "0.00", "100.00"},
        {128, "50.00", "50.00"},
        {255, "99.61", "0.39"},
        {1, "0.39", "99.61"},
    };
    for (const DutyCase& c : duties) {
        EXPECT_EQ(fixedText(dutyCycle(c.pwm), 5, 2).toStdString(), c.plain) << int(c.pwm);
        EXPECT_EQ(fixedText(dutyCycle(c.pwm, true), 5, 2).toStdString(), c.inverse) << int(c.pwm);
    }
    // The rows fit (grpfreq + 1) / 24: 0 gives 0.0417, shown as 0.04; 23 gives 1.00; and 255 gives
    // 256/24, shown as 10.67.
    const std::pair<std::uint8_t, const char*> groups[] = {
        {0, "0.04"}, {23, "1.00"}, {255, "10.67"}};
    for (const auto& [grpfreq, text] : groups)
        EXPECT_EQ(fixedText(groupBlinkPeriod(grpfreq), 5, 2).toStdString(), text) << int(grpfreq);
    QLocale::setDefault(saved);
}
} // namespace
