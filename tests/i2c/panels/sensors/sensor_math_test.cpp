// Conversions of the sensor, clock and multiplexer windows: LM75 temperature and threshold
// words, BCD, the century bit and the year, weekday numbering, multiplexer control codes.

#include "panels/sensors/LM75.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/Pca9544.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kelmora;

namespace {
// Runs a test body in a locale of its own.
class ScopedLocale {
public:
    // saved_ is default-constructed before this body runs, so it captures the previous default
    // locale before setDefault replaces it.
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(saved_); }

private:
    // The locale that was the default before construction; the destructor puts it back.
    QLocale saved_;
};

// The eighths come from the top 11 bits as a signed value. For example, 0x1900 >> 5 = 200, shown
// as 25.000°C; 0x191F drops its low five bits and also gives 200; 0xFFE0 and 0xFFFF both give -1.
TEST(Lm75Conversions, TemperatureWords) {
    const ScopedLocale c(QLocale::c());
    const struct {
        std::uint16_t word;
        int eighths;
        const char* text;
    } cases[] = {
        {0x1900, 200, "25.000°C"},     {0xE700, -200, "-25.000°C"},
        {0xFFE0, -1, "-0.125°C"},      {0x7FE0, 1023, "127.875°C"},
        {0x8000, -1024, "-128.000°C"}, {0x191F, 200, "25.000°C"}, // low bits are no data
        {0xFFFF, -1, "-0.125°C"},      {0x0000, 0, "0.000°C"},
        {0x0020, 1, "0.125°C"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(lm75::temperatureEighths(t.word), t.eighths) << std::hex << t.word;
        // The text is eighths / 8 with three decimals, so 1023 becomes 127.875°C.
        EXPECT_EQ(lm75::temperatureText(t.eighths).toStdString(), t.text) << std::hex << t.word;
    }
}

// Counts are half degrees from the top 9 bits. For example, 0x4B00 >> 7 = 150, shown as 75.0°C. A
// read of 0x4B7F also gives 150 and is written back as the clean word 0x4B00.
TEST(Lm75Conversions, ThresholdWordsBothWays) {
    const ScopedLocale c(QLocale::c());
    const struct {
        std::uint16_t read; // as the chip may send it
        int count;
        std::uint16_t word; // as the window writes it
        const char* text;
    } cases[] = {
        {0x4B00, 150, 0x4B00, "75.0°C"},    {0x4B7F, 150, 0x4B00, "75.0°C"},
        {0xFF80, -1, 0xFF80, "-0.5°C"},     {0xFFFF, -1, 0xFF80, "-0.5°C"},
        {0x8000, -256, 0x8000, "-128.0°C"}, {0x7F80, 255, 0x7F80, "127.5°C"},
        {0x4A80, 149, 0x4A80, "74.5°C"},    {0x0000, 0, 0x0000, "0.0°C"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(lm75::thresholdCount(t.read), t.count) << std::hex << t.read;
        // thresholdWord is count << 7 as a 16-bit word: 149 gives 0x4A80 and -256 gives 0x8000.
        EXPECT_EQ(lm75::thresholdWord(t.count), t.word) << t.count;
        EXPECT_EQ(lm75::thresholdText(t.count).toStdString(), t.text) << t.count;
    }
    // wordText renders four upper-case hex digits after "0x".
    EXPECT_EQ(lm75::wordText(0x4A80).toStdString(), "0x4A80");
}

// Both text helpers format with the default locale, so under German the decimal point becomes a
// comma.
TEST(Lm75Conversions, DecimalsInTheUsersLocale) {
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(lm75::temperatureText(-200).toStdString(), "-25,000°C");
    EXPECT_EQ(lm75::thresholdText(149).toStdString(), "74,5°C");
}

// Nibbles above 9 are not rejected; each one reads as 9. So 0xA5 gives 95, 0x3C gives 39 and 0xFF
// gives 99.
TEST(RtcConversions, Bcd) {
    const struct {
        std::uint8_t bcd;
        std::uint8_t value;
    } fromBcd[] = {{0x59, 59}, {0xA5, 95}, {0x3C, 39}, {0xFF, 99}, {0x00, 0},
                   {0x9A, 99}, {0x7F, 79}, {0x39, 39}, {0x1F, 19}};
    for (const auto& t : fromBcd)
        EXPECT_EQ(BCDToByte(t.bcd), t.value) << std::hex << int(t.bcd);
    const struct {
        std::uint8_t value;
        std::uint8_t bcd;
    } toBcd[] = {{59, 0x59}, {0, 0x00}, {99, 0x99}, {7, 0x07}, {10, 0x10}};
    for (const auto& t : toBcd)
        EXPECT_EQ(ByteToBCD(t.value), t.bcd) << int(t.value);
}

// The century bit is set when year / 100 is odd: 1999 → 19, 2100 → 21 and 150 → 1 set it, while
// 2000 and 5 leave it clear. The years register holds year % 100 in BCD, so 150 becomes 0x50.
TEST(RtcConversions, CenturyBitAndYears) {
    const struct {
        int year;
        std::uint8_t century; // bit 7 of the month register
        std::uint8_t years;   // the years register
    } cases[] = {
        {1999, 0x80, 0x99}, {2000, 0x00, 0x00}, {2099, 0x00, 0x99},
        {2100, 0x80, 0x00}, {1900, 0x80, 0x00}, {9999, 0x80, 0x99},
        {999, 0x80, 0x99},  {5, 0x00, 0x05},    {150, 0x80, 0x50},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(pcf8563::centuryBit(t.year), t.century) << t.year;
        EXPECT_EQ(pcf8563::yearRegister(t.year), t.years) << t.year;
    }
    // Bit 7 of the month byte picks the 1900s when set and the 2000s when clear; the low bits are
    // ignored. The year byte passes through the clamping BCD decode, so 0xA5 gives 95, i.e. 1995.
    EXPECT_EQ(pcf8563::yearOf(0x87, 0x99), 1999);
    EXPECT_EQ(pcf8563::yearOf(0x07, 0x99), 2099);
    EXPECT_EQ(pcf8563::yearOf(0x00, 0x00), 2000);
    EXPECT_EQ(pcf8563::yearOf(0x80, 0xA5), 1995);
}

TEST(RtcConversions, WeekdaysRunFromSunday) {
    // 2 June 2024 was a Sunday.
    const char* const names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    // Sunday is 1 and Saturday is 7. weekdayName also maps 0 to "SUN".
    for (int i = 0; i < 7; ++i) {
        const QDate date(2024, 6, 2 + i);
        EXPECT_EQ(pcf8563::weekdayNumber(date), i + 1) << date.toString().toStdString();
        EXPECT_EQ(pcf8563::weekdayName(i + 1).toStdString(), names[i]);
    }
    EXPECT_EQ(pcf8563::weekdayName(0).toStdString(), "SUN");
}

// Item 0 gives code 0, with no channel and no enable bit. Item n gives enable | (n - 1): item 4
// with enable 0x04 is 0x07, and item 8 with enable 0x08 is 0x0F.
TEST(MuxConversions, CodesAndItems) {
    const struct {
        int item;
        std::uint8_t enable;
        std::uint8_t code;
    } codes[] = {{0, 0x04, 0x00}, {1, 0x04, 0x04}, {2, 0x04, 0x05}, {4, 0x04, 0x07},
                 {0, 0x08, 0x00}, {1, 0x08, 0x08}, {8, 0x08, 0x0F}};
    for (const auto& t : codes)
        EXPECT_EQ(mux::controlCode(t.item, t.enable), t.code) << t.item;
    // itemOf reverses controlCode. A control byte without its enable bit gives item 0 (0x03 with
    // enable 0x04). Otherwise the item is channel + 1, clamped to the last item: 0x0B with enable
    // 0x08 gives channel 3, item 4.
    const struct {
        std::uint8_t control;
        std::uint8_t enable;
        int items;
        int item;
    } items[] = {
        {0x05, 0x04, 3, 2}, {0x07, 0x04, 3, 2}, // beyond the list: the last item
        {0x03, 0x04, 5, 0}, {0x37, 0x04, 5, 4}, // interrupt bits are no channel
        {0x0B, 0x08, 9, 4}, {0x03, 0x08, 9, 0}, {0x0F, 0x08, 9, 8}, {0x00, 0x04, 3, 0},
    };
    for (const auto& t : items)
        EXPECT_EQ(mux::itemOf(t.control, t.enable, t.items), t.item) << std::hex << int(t.control);
}
} // namespace
