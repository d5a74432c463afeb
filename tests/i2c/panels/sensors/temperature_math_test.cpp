// The temperature windows' conversions as tables: register words to degrees and texts, typed
// thresholds and idle times to counts and register values.

#include "panels/sensors/TemperatureMath.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kelmora;

namespace {
// Fixture that sets the process-wide default locale to C before each test, so decimal points print
// as '.', and puts the system locale back afterwards. TypedNumbersInTheUsersLocale switches the
// default to German partway through, and TearDown undoes that before the next test runs.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};
using Pct2202Conversions = CLocale;
using Pct2075Entries = CLocale;

// Bit 0x0010 of the configuration copy picks the shift. With 0x60A0, word 0x1900 >> 4 gives 400
// sixteenths, which is 25.0000°C. With 0x60B0 the same word >> 3 gives 800, which is 50.0000°C.
// The shift is arithmetic, so 0xFFF8 gives -1 sixteenth under both configs. With config 0x0010,
// 0x7FF8 >> 3 gives 4095, which is 255.9375°C.
TEST_F(Pct2202Conversions, TemperatureFollowsTheExtendedModeBitOfTheCopy) {
    const struct {
        std::uint16_t word;
        std::uint16_t config;
        const char* text;
    } cases[] = {
        {0x1900, 0x60A0, "25.0000°C"},  {0x1900, 0x60B0, "50.0000°C"},
        {0xFFF0, 0x60A0, "-0.0625°C"},  {0xFFF8, 0x60A0, "-0.0625°C"}, // low bits are no data
        {0xFFF8, 0x60B0, "-0.0625°C"},  {0x7FF0, 0x60A0, "127.9375°C"},
        {0xE700, 0x60A0, "-25.0000°C"}, {0x8000, 0x60A0, "-128.0000°C"},
        {0x7FF8, 0x0010, "255.9375°C"}, {0x0010, 0x0000, "0.0625°C"},
        {0x0008, 0x0010, "0.0625°C"},   {0x0000, 0xFFFF, "0.0000°C"},
    };
    // Each case goes through both the sixteenths step and the text step, so a fault in either one
    // fails the case. The message prints the word and the config in hex.
    for (const auto& t : cases)
        EXPECT_EQ(pct2202::temperatureText(pct2202::temperatureSixteenths(t.word, t.config))
                      .toStdString(),
                  t.text)
            << std::hex << t.word << " config " << t.config;
}

TEST_F(Pct2075Entries, TypedThresholdsAreBoundedAndTruncatedTowardZero) {
    const struct {
        double celsius;
        int count;
        const char* edit;
        std::uint16_t word;
    } cases[] = {
        {200, 255, "127.5", 0x7F80}, {-200, -256, "-128.0", 0x8000}, {-0.3, 0, "0.0", 0x0000},
        {75.3, 150, "75.0", 0x4B00}, {-75.3, -150, "-75.0", 0xB500}, {75.7, 151, "75.5", 0x4B80},
        {70, 140, "70.0", 0x4600},   {127.5, 255, "127.5", 0x7F80},  {-128, -256, "-128.0", 0x8000},
        {-0.5, -1, "-0.5", 0xFF80},  {127.9, 255, "127.5", 0x7F80},
    };
    for (const auto& t : cases) {
        // The same count feeds both the edit text and the register word, so the shown value and
        // the sent value cannot disagree.
        const int count = tempsensor::typedThresholdCount(t.celsius);
        EXPECT_EQ(count, t.count) << t.celsius;
        EXPECT_EQ(tempsensor::thresholdEditText(count).toStdString(), t.edit) << t.celsius;
        EXPECT_EQ(lm75::thresholdWord(count), t.word) << t.celsius;
    }
}

// Milliseconds become 100 ms steps, truncated: 3099 gives 30 and 99 gives 0. Negative times give
// 0, and anything from 3100 up, including 9999, stops at 31.
TEST_F(Pct2075Entries, TypedIdleTimes) {
    const struct {
        int ms;
        int count;
    } cases[] = {{3200, 31}, {3100, 31}, {3101, 31}, {250, 2},   {-150, 0},
                 {0, 0},     {99, 0},    {100, 1},   {3099, 30}, {9999, 31}};
    for (const auto& t : cases)
        EXPECT_EQ(tempsensor::tidleCount(t.ms), t.count) << t.ms;
}

// A result that converts to false means rejection: letters, an empty string and "inf" are all
// rejected. Surrounding spaces are accepted, as " -3 " shows. The parse and both texts follow the
// default locale.
TEST_F(Pct2075Entries, TypedNumbersInTheUsersLocale) {
    EXPECT_EQ(tempsensor::typedNumber(QStringLiteral("75.5")), 75.5);
    EXPECT_EQ(tempsensor::typedNumber(QStringLiteral(" -3 ")), -3.0);
    EXPECT_FALSE(tempsensor::typedNumber(QStringLiteral("abc")));
    EXPECT_FALSE(tempsensor::typedNumber(QString()));
    EXPECT_FALSE(tempsensor::typedNumber(QStringLiteral("inf")));
    // This changes the process default. The fixture's TearDown restores the system locale after
    // this test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(tempsensor::typedNumber(QStringLiteral("75,5")), 75.5);
    EXPECT_EQ(tempsensor::thresholdEditText(151).toStdString(), "75,5");
    EXPECT_EQ(pct2202::temperatureText(-1).toStdString(), "-0,0625°C");
}

// The word is read as signed and shifted arithmetically. 0x191F is 6431, and >> 5 gives 200.
// 0xFFFF is -1 and stays -1 after >> 7. 0x8000 is -32768, and >> 4 gives -2048. The celsiusText
// case prints -3 steps of 0.5 as -1.5°C.
TEST_F(CLocale, SharedStepsOfTheLm75Design) {
    // One shift rule serves the 11-bit temperature, the 9-bit thresholds and the PCT2202.
    EXPECT_EQ(tempsensor::temperatureSteps(0x191F, 5), 200);
    EXPECT_EQ(tempsensor::temperatureSteps(0xFFFF, 7), -1);
    EXPECT_EQ(tempsensor::temperatureSteps(0x8000, 4), -2048);
    EXPECT_EQ(tempsensor::celsiusText(-3, 0.5, 6, 1).toStdString(), "-1.5°C");
}
} // namespace

namespace {
using Se98Conversions = CLocale;

// The low 13 bits are a signed count of sixteenths, and bit 0 is dropped. 0x0190 is 400, which is
// +25.00, and 0x0191 shows the same. 0x0002 is 0.125, rounded to "+0.13". 0x1E70 minus 0x2000 is
// -400, which is -25.00. For 0xE190 the top three bits are masked off before conversion.
TEST_F(Se98Conversions, TemperatureWords) {
    const struct {
        std::uint16_t word;
        const char* text;
    } cases[] = {
        {0x0190, "+25.00°C"}, {0x0191, "+25.00°C"}, // 1/16 degC is not shown
        {0x1FF0, "-1.00°C"},  {0xE190, "+25.00°C"}, // flags are no temperature
        {0x0002, "+0.13°C"},  {0x1FFE, "-0.13°C"},  {0x0FFE, "+255.88°C"},
        {0x0000, "+0.00°C"},  {0x1E70, "-25.00°C"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(se98::temperatureText(t.word).toStdString(), t.text) << std::hex << t.word;
}

// Trip values are sixteenths, always stepped from the window's own value and clamped to
// -4096..4092 instead of wrapping. 4080 + 16 would be 4096, which stops at 4092 (+255.75). -4090 -
// 16 stops at -4096, which becomes word 0x1000 (-256.00). -16 becomes 0x1FF0 as a 13-bit two's
// complement word.
TEST_F(Se98Conversions, TripStepsFromTheWindowsOwnValueStopAtTheLimits) {
    const struct {
        const char* name;
        std::initializer_list<int> steps;
        int value;
        std::uint16_t word;
        const char* text;
    } cases[] = {
        {"four fine ups", {4, 4, 4, 4}, 16, 0x0010, "+1.00°C"},
        {"one course down", {-16}, -16, 0x1FF0, "-1.00°C"},
        {"fine down", {-4}, -4, 0x1FFC, "-0.25°C"},
        {"course up to the top", {4080, 16}, 4092, 0x0FFC, "+255.75°C"},
        {"fine up at the top", {4092, 4}, 4092, 0x0FFC, "+255.75°C"},
        {"course down to the bottom", {-4090, -16}, -4096, 0x1000, "-256.00°C"},
        {"fine down at the bottom", {-4096, -4}, -4096, 0x1000, "-256.00°C"},
    };
    for (const auto& t : cases) {
        // Every case starts from zero and chains its steps, so a clamp has to hold across
        // consecutive steps, not just one.
        int value = 0;
        for (const int step : t.steps)
            value = se98::steppedTrip(value, step);
        EXPECT_EQ(value, t.value) << t.name;
        EXPECT_EQ(se98::tripWord(value), t.word) << t.name;
        EXPECT_EQ(se98::tripText(value).toStdString(), t.text) << t.name;
    }
}

// Words with bit 12 set are 13-bit negatives: 0x1FFC is -4 sixteenths, which is -0.25. Other words
// keep their high bits. 0x0550 is 1360 sixteenths, which is +85.00.
TEST_F(Se98Conversions, TripRegistersAsRead) {
    const struct {
        std::uint16_t word;
        const char* text;
    } cases[] = {{0x0550, "+85.00°C"},
                 {0x1FF0, "-1.00°C"},
                 {0x1000, "-256.00°C"},
                 {0x0FFC, "+255.75°C"},
                 {0x0004, "+0.25°C"},
                 {0x1FFC, "-0.25°C"},
                 // A positive word keeps its bits 15-13: 2190 is 864h quarters.
                 {0x2190, "+537.00°C"}};
    for (const auto& t : cases)
        EXPECT_EQ(se98::tripReadText(t.word).toStdString(), t.text) << std::hex << t.word;
}
} // namespace

namespace {
using Sa56004Conversions = CLocale;

// The high byte and the top three bits of the low byte form a signed count of eighths. 0x1960 >> 5
// gives 203, which is 25.375. 0xE7A0 >> 5 gives -195, which is -24.375. The low five bits carry
// nothing, so 0x00, 0x1F reads 0.000.
TEST_F(Sa56004Conversions, ElevenBitPairs) {
    const struct {
        std::uint8_t high, low;
        const char* text;
    } cases[] = {{0x19, 0x60, "25.375"},   {0xE7, 0xA0, "-24.375"}, {0x00, 0x20, "0.125"},
                 {0x00, 0x1F, "0.000"},    {0xFF, 0xE0, "-0.125"},  {0x7F, 0xE0, "127.875"},
                 {0x80, 0x00, "-128.000"}, {0x46, 0x00, "70.000"}};
    for (const auto& t : cases)
        EXPECT_EQ(sa56004::degreesText(sa56004::eighths(t.high, t.low)).toStdString(), t.text)
            << std::hex << int(t.high) << " " << int(t.low);
}

// byteDegrees reads a single byte as signed whole degrees. 0xC9 is 201 - 256, which is -55, and
// 0x81 is -127.
TEST_F(Sa56004Conversions, BytesAreTwosComplementLikeTheElevenBitValues) {
    const struct {
        std::uint8_t value;
        int degrees;
    } cases[] = {{0xC9, -55}, {0x80, -128}, {0x46, 70}, {0x55, 85},
                 {0x7F, 127}, {0xFF, -1},   {0x00, 0},  {0x81, -127}};
    for (const auto& t : cases)
        EXPECT_EQ(sa56004::byteDegrees(t.value), t.degrees) << std::hex << int(t.value);
}
} // namespace
