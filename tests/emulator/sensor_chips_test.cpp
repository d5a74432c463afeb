// The simulated LM75A/B, SA56004 and NE1617, bus switches and multiplexers and PCF8563 on the
// bus, driven byte by byte as the adapter's firmware drives them, on virtual time.

#include "emulator/I2cBus.h"
#include "emulator/VirtualClock.h"
#include "emulator/chips/sensorChips.h"
#include "emulator/chips/sensorLm75.h"
#include "emulator/chips/sensorPct2202.h"
#include "emulator/chips/sensorRtc.h"
#include "emulator/chips/sensorSa56004.h"
#include "emulator/chips/sensorSe97.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
constexpr std::uint64_t Second = 1000000;

class Wire {
public:
    explicit Wire(I2cBus& bus) : bus_(bus) {}
    bool write(std::uint8_t address, const Bytes& bytes) {
        if (!bus_.start(static_cast<std::uint8_t>(address << 1)))
            return false;
        for (std::uint8_t b : bytes)
            if (!bus_.write(b)) {
                bus_.stop();
                return false;
            }
        bus_.stop();
        return true;
    }
    Bytes read(std::uint8_t address, std::size_t count) {
        Bytes out;
        if (!bus_.start(static_cast<std::uint8_t>(address << 1 | 1)))
            return out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(bus_.read());
        bus_.stop();
        return out;
    }
    // Pointer, repeated START, read: the way the windows read registers.
    Bytes readAt(std::uint8_t address, std::uint8_t pointer, std::size_t count) {
        bus_.start(static_cast<std::uint8_t>(address << 1));
        bus_.write(pointer);
        Bytes out;
        bus_.start(static_cast<std::uint8_t>(address << 1 | 1));
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(bus_.read());
        bus_.stop();
        return out;
    }

private:
    I2cBus& bus_;
};

class ChipTest : public ::testing::Test {
protected:
    VirtualClock clock{5 * Second};
    I2cBus bus;
    Wire wire{bus};

    template <class Chip> Chip& place(std::uint8_t address, const char* model) {
        auto chip = makeSensorChip(model, clock);
        EXPECT_NE(chip, nullptr) << model;
        return dynamic_cast<Chip&>(bus.add(address, std::move(chip)));
    }
};

// LM75 ----------------------------------------------------------------------------------------

// Every register a temperature sensor's map holds, but the measured temperature, reads its
// power-on value over the bus; an LM75-type sensor also by its pointer with the bits it does not
// decode set.
TEST_F(ChipTest, TemperatureSensorsPowerOnAsTheirMapSays) {
    struct Case {
        const TemperatureSensorChip* chip;
        bool decodesFewBits;
    };
    std::vector<Case> cases{{&pct2202Chip, true}};
    for (const TemperatureSensorChip& chip : lm75Chips)
        cases.push_back({&chip, true});
    for (const TemperatureSensorChip& chip : moduleSensorChips)
        cases.push_back({&chip, false});
    std::uint8_t address = 0x18;
    for (const Case& c : cases) {
        const TemperatureSensorChip& chip = *c.chip;
        place<I2cDevice>(address, std::string(chip.name).c_str());
        for (const RegisterDef& row : chip.registers) {
            if (row.name == "Temp" || row.name == "TEMP")
                continue; // the conversion's
            Bytes reset;
            for (int b = row.width - 1; b >= 0; --b)
                reset.push_back(static_cast<std::uint8_t>(row.reset >> (8 * b)));
            EXPECT_EQ(wire.readAt(address, row.address, row.width), reset)
                << chip.name << " " << row.name;
            const auto aliased = static_cast<std::uint8_t>(row.address | ~chip.pointerMask());
            if (c.decodesFewBits) {
                EXPECT_EQ(wire.readAt(address, aliased, row.width), reset)
                    << chip.name << " " << row.name;
            }
        }
        ++address;
    }
}

TEST_F(ChipTest, Lm75RegistersAndPointer) {
    auto& chip = place<Lm75Chip>(0x48, "LM75B");
    chip.setTemperatureEighths(200);                                  // 25 degC
    EXPECT_EQ(wire.readAt(0x48, 0x00, 3), (Bytes{0x19, 0x00, 0x19})); // a longer read repeats
    EXPECT_EQ(wire.readAt(0x48, 0x02, 2), (Bytes{0x4B, 0x00}));       // power-on Thyst 75
    EXPECT_EQ(wire.read(0x48, 2), (Bytes{0x4B, 0x00}));               // the pointer stays
    EXPECT_EQ(wire.readAt(0x48, 0x03, 2), (Bytes{0x50, 0x00}));       // power-on Tos 80
    ASSERT_TRUE(wire.write(0x48, {0x03, 0x4A, 0xFF}));                // 7 low bits are none
    EXPECT_EQ(wire.readAt(0x48, 0x03, 2), (Bytes{0x4A, 0x80}));
    ASSERT_TRUE(wire.write(0x48, {0x01, 0xFF})); // bits 7-5 reserved
    EXPECT_EQ(wire.readAt(0x48, 0x01, 1), (Bytes{0x1F}));
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x00}));
    ASSERT_TRUE(wire.write(0x48, {0x00, 0x12, 0x34})); // Temp is read-only
    chip.setTemperatureEighths(-200);
    EXPECT_EQ(wire.readAt(0x48, 0x00, 2), (Bytes{0xE7, 0x00}));
    chip.setTempRegister(0x191F);
    EXPECT_EQ(wire.readAt(0x48, 0x00, 2), (Bytes{0x19, 0x1F}));
}

TEST_F(ChipTest, Lm75ShutdownKeepsTheLastConversion) {
    auto& chip = place<Lm75Chip>(0x48, "LM75A");
    chip.setTemperatureEighths(200);
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x01}));
    chip.setTemperatureEighths(400);
    clock.sleepUs(Second);
    EXPECT_EQ(wire.readAt(0x48, 0x00, 2), (Bytes{0x19, 0x00}));
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x00}));
    clock.sleepUs(Lm75Chip::ConversionUs);
    EXPECT_EQ(wire.readAt(0x48, 0x00, 2), (Bytes{0x32, 0x00}));
}

TEST_F(ChipTest, Lm75OsComparatorWithFaultQueue) {
    auto& chip = place<Lm75Chip>(0x48, "LM75B");
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x08})); // comparator, active low, queue of 2
    chip.setTemperatureEighths(81 * 8);          // above Tos 80: one fault
    EXPECT_EQ(chip.pin("OS"), true);
    clock.sleepUs(Lm75Chip::ConversionUs); // the second in a row
    wire.readAt(0x48, 0x00, 2);
    EXPECT_EQ(chip.pin("OS"), false);
    chip.setTemperatureEighths(78 * 8); // between the thresholds: stays active
    clock.sleepUs(3 * Lm75Chip::ConversionUs);
    wire.readAt(0x48, 0x00, 2);
    EXPECT_EQ(chip.pin("OS"), false);
    chip.setTemperatureEighths(75 * 8); // at Thyst, twice: released
    clock.sleepUs(Lm75Chip::ConversionUs);
    wire.readAt(0x48, 0x00, 2);
    EXPECT_EQ(chip.pin("OS"), true);
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x04})); // active high
    EXPECT_EQ(chip.pin("OS"), false);
}

TEST_F(ChipTest, Lm75OsInterruptEndsWithARead) {
    auto& chip = place<Lm75Chip>(0x48, "LM75A");
    ASSERT_TRUE(wire.write(0x48, {0x01, 0x02})); // interrupt mode, queue of 1
    chip.setTemperatureEighths(81 * 8);
    EXPECT_TRUE(chip.osActive());
    wire.readAt(0x48, 0x00, 2);
    EXPECT_FALSE(chip.osActive());
    clock.sleepUs(5 * Lm75Chip::ConversionUs); // still above Tos: no new event
    wire.readAt(0x48, 0x01, 1);
    EXPECT_FALSE(chip.osActive());
    chip.setTemperatureEighths(70 * 8); // the next event: at or below Thyst
    EXPECT_TRUE(chip.osActive());
}

// SA56004 and NE1617 --------------------------------------------------------------------------

// Every register of the chip's map but the status answers at its read code with its power-on
// value (the temperatures with the conversion's) and takes a byte at its write code alone: a
// byte after a read code that is not also its write code changes nothing. A code above the
// map's highest is not acknowledged.
TEST_F(ChipTest, RemoteSensorsServeTheirMapByReadAndWriteCode) {
    std::uint8_t address = 0x18;
    for (const RemoteSensorChip& type : remoteSensorChips) {
        auto& chip = place<Sa56004Chip>(address, std::string(type.name).c_str());
        chip.setLocalEighths(25 * 8 + 3);   // 19h 60h
        chip.setRemoteEighths(-24 * 8 - 3); // E7h A0h
        const std::pair<std::string_view, std::uint8_t> measured[] = {
            {"LTHB", 0x19}, {"LTLB", 0x60}, {"RTHB", 0xE7}, {"RTLB", 0xA0}};
        for (const RegisterDef& row : type.registers) {
            if (!row.readable() || row.name == "SR")
                continue;
            std::uint8_t expected = static_cast<std::uint8_t>(row.reset);
            for (const auto& [name, value] : measured)
                expected = row.name == name ? value : expected;
            EXPECT_EQ(wire.readAt(address, row.address, 1), Bytes{expected})
                << type.name << " " << row.name;
        }
        for (const RegisterDef& row : type.registers) {
            if (!row.readable() || !row.writable() || row.name == "CON")
                continue;
            ASSERT_TRUE(wire.write(address, {row.writeAddress(), 0x2A})) << row.name;
            EXPECT_EQ(chip.reg(row.address), 0x2A) << type.name << " " << row.name;
            if (row.writeAddress() != row.address) {
                ASSERT_TRUE(wire.write(address, {row.address, 0x15}));
                EXPECT_EQ(chip.reg(row.address), 0x2A) << type.name << " " << row.name;
            }
        }
        const int beyond = type.lastCode() + 1;
        if (beyond <= 0xFF) {
            EXPECT_FALSE(wire.write(address, {static_cast<std::uint8_t>(beyond)})) << type.name;
        }
        EXPECT_TRUE(wire.write(address, {type.lastCode()})) << type.name;
        ++address;
    }
    EXPECT_EQ(remoteSensorChips[0].lastCode(), 0x0F); // the NE1617 has no codes from 10h on
}

// The status follows the setpoints a write code set; only a chip whose map has the T_CRIT
// limits reports them. The one-shot converts when its code arrives; the alert mode byte is the
// chip's own.
TEST_F(ChipTest, RemoteSensorStatusOneShotAndAlertMode) {
    const struct {
        const char* model;
        std::uint8_t status; // local 90 degC, remote 30 degC over a high setpoint of 20
    } cases[] = {{"SA56004", 0x40 | 0x10 | 0x01}, {"NE1617", 0x40 | 0x10}};
    for (const auto& c : cases) {
        auto& chip = place<Sa56004Chip>(0x4C, c.model);
        ASSERT_TRUE(wire.write(0x4C, {0x09, 0x40})); // standby: no conversion by itself
        chip.setLocalEighths(90 * 8);
        chip.setRemoteEighths(30 * 8);
        ASSERT_TRUE(wire.write(0x4C, {0x0B, 80})); // local high
        ASSERT_TRUE(wire.write(0x4C, {0x0D, 20})); // remote high
        EXPECT_EQ(wire.readAt(0x4C, 0x00, 1), Bytes{90}) << c.model;
        EXPECT_EQ(wire.readAt(0x4C, 0x02, 1), Bytes{c.status}) << c.model;
        chip.setLocalEighths(20 * 8);
        EXPECT_EQ(wire.readAt(0x4C, 0x00, 1), Bytes{90}) << c.model; // standby
        const int shots = chip.oneShots();
        ASSERT_TRUE(wire.write(0x4C, {0x0F}));
        EXPECT_EQ(chip.oneShots(), shots + 1);
        EXPECT_EQ(wire.readAt(0x4C, 0x00, 1), Bytes{20}) << c.model;
        bus.remove(0x4C);
    }
    auto& chip = place<Sa56004Chip>(0x4C, "SA56004");
    ASSERT_TRUE(wire.write(0x4C, {0xBF, 0x03}));
    EXPECT_EQ(chip.alertMode(), 0x01);
    EXPECT_EQ(wire.readAt(0x4C, 0xBF, 1), Bytes{0x00}); // write-only
    EXPECT_EQ(wire.readAt(0x4C, 0xFE, 1), Bytes{0xA1});
    EXPECT_EQ(wire.readAt(0x4C, 0xFF, 1), Bytes{0x00});
}

// Switches and multiplexers ------------------------------------------------------------------

TEST_F(ChipTest, ControlByteOfSwitchesAndMultiplexers) {
    const struct {
        const char* model;
        std::uint8_t written;
        std::uint8_t read;
    } cases[] = {
        {"PCA9545A", 0xFF, 0x0F}, {"PCA9546A", 0xFF, 0x0F}, {"PCA9548A", 0xA5, 0xA5},
        {"PCA9549", 0x5A, 0x5A},  {"PCA9540B", 0xFF, 0x07}, {"PCA9542A", 0x05, 0x05},
        {"PCA9544A", 0xF6, 0x06}, {"PCA9547", 0xFB, 0x0B},
    };
    for (const auto& t : cases) {
        I2cBus own;
        Wire w(own);
        own.add(0x70, makeSensorChip(t.model, clock));
        ASSERT_TRUE(w.write(0x70, {t.written})) << t.model;
        EXPECT_EQ(w.read(0x70, 1), (Bytes{t.read})) << t.model;
    }
}

TEST_F(ChipTest, InterruptInputsAreReadOnlyFlags) {
    I2cDevice& chip = bus.add(0x70, makeSensorChip("PCA9545A", clock));
    EXPECT_TRUE(chip.setPin("INT0", true));
    EXPECT_TRUE(chip.setPin("INT1", true));
    ASSERT_TRUE(wire.write(0x70, {0x05}));
    EXPECT_EQ(wire.read(0x70, 1), (Bytes{0x35}));
    ASSERT_TRUE(wire.write(0x70, {0xF0})); // flags are not written
    EXPECT_EQ(wire.read(0x70, 1), (Bytes{0x30}));
    EXPECT_FALSE(makeSensorChip("PCA9546A", clock)->setPin("INT0", true));
}

// PCF8563 -------------------------------------------------------------------------------------

class RtcTest : public ChipTest {
protected:
    Pcf8563Chip& rtc = place<Pcf8563Chip>(0x51, "PCF8563");

    // Sets the time registers 02..08: seconds, minutes, hours, day, weekday, month, years.
    void setTime(const Bytes& time) {
        Bytes bytes{0x02};
        bytes.insert(bytes.end(), time.begin(), time.end());
        ASSERT_TRUE(wire.write(0x51, bytes));
    }
    Bytes time() { return wire.readAt(0x51, 0x02, 7); }
};

TEST_F(RtcTest, PowerOnState) {
    // Saturday 1 January 2000: the weekday counts 1 (Sunday) to 7 (Saturday).
    EXPECT_EQ(wire.readAt(0x51, 0x00, 16), (Bytes{0x08, 0x00, 0x80, 0x00, 0x00, 0x01, 0x07, 0x01,
                                                  0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x03, 0x00}));
    // The pointer wraps from 0F to 00.
    EXPECT_EQ(wire.readAt(0x51, 0x0F, 2), (Bytes{0x00, 0x08}));
}

TEST_F(RtcTest, SecondsCarryIntoTheCalendar) {
    setTime({0x58, 0x59, 0x23, 0x31, 0x07, 0x12, 0x99}); // 31.12.2099 23:59:58, Saturday (7)
    clock.sleepUs(Second);
    EXPECT_EQ(time(), (Bytes{0x59, 0x59, 0x23, 0x31, 0x07, 0x12, 0x99}));
    clock.sleepUs(Second);
    // New year: Saturday (7) starts over at Sunday (1), years 99 give 00 and the century bit
    // toggles.
    EXPECT_EQ(time(), (Bytes{0x00, 0x00, 0x00, 0x01, 0x01, 0x81, 0x00}));
    clock.sleepUs(61 * Second);
    EXPECT_EQ(time(), (Bytes{0x01, 0x01, 0x00, 0x01, 0x01, 0x81, 0x00}));
}

// A week of midnights from the power-on Saturday: 7 gives 1, and a 0 written counts on as 1.
TEST_F(RtcTest, WeekdaysCountOneToSeven) {
    Bytes weekdays;
    for (int day = 0; day < 8; ++day) {
        weekdays.push_back(wire.readAt(0x51, 0x06, 1).at(0));
        clock.sleepUs(24 * 3600 * Second);
    }
    EXPECT_EQ(weekdays, (Bytes{0x07, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}));
    EXPECT_EQ(wire.readAt(0x51, 0x05, 1), (Bytes{0x09})); // 9 January
    setTime({0x59, 0x59, 0x23, 0x15, 0x00, 0x06, 0x24});
    clock.sleepUs(Second);
    EXPECT_EQ(wire.readAt(0x51, 0x06, 1), (Bytes{0x01}));
}

TEST_F(RtcTest, MonthLengthsAndLeapYears) {
    const struct {
        std::uint8_t day;   // BCD, the month's last day
        std::uint8_t month; // BCD
        std::uint8_t year;  // BCD
    } lastDays[] = {
        {0x31, 0x01, 0x23}, {0x28, 0x02, 0x23}, {0x29, 0x02, 0x24}, {0x29, 0x02, 0x00},
        {0x31, 0x03, 0x23}, {0x30, 0x04, 0x23}, {0x31, 0x05, 0x23}, {0x30, 0x06, 0x23},
        {0x31, 0x07, 0x23}, {0x31, 0x08, 0x23}, {0x30, 0x09, 0x23}, {0x31, 0x10, 0x23},
        {0x30, 0x11, 0x23},
    };
    for (const auto& t : lastDays) {
        setTime({0x59, 0x59, 0x23, t.day, 0x02, t.month, t.year});
        clock.sleepUs(Second);
        const std::uint8_t next = t.month == 0x09 ? 0x10 : static_cast<std::uint8_t>(t.month + 1);
        EXPECT_EQ(time(), (Bytes{0x00, 0x00, 0x00, 0x01, 0x03, next, t.year}))
            << std::hex << int(t.day) << "." << int(t.month) << "." << int(t.year);
    }
    // 28 February of a leap year is not the month's end.
    setTime({0x59, 0x59, 0x23, 0x28, 0x02, 0x02, 0x96});
    clock.sleepUs(Second);
    EXPECT_EQ(time(), (Bytes{0x00, 0x00, 0x00, 0x29, 0x03, 0x02, 0x96}));
}

TEST_F(RtcTest, StopFreezesTheClock) {
    setTime({0x10, 0x00, 0x12, 0x15, 0x03, 0x06, 0x24});
    ASSERT_TRUE(wire.write(0x51, {0x00, 0x20}));
    clock.sleepUs(5 * Second);
    EXPECT_EQ(time()[0], 0x10);
    clock.sleepUs(Second / 2);
    ASSERT_TRUE(wire.write(0x51, {0x00, 0x00})); // a fresh second starts here
    clock.sleepUs(Second - 1);
    EXPECT_EQ(time()[0], 0x10);
    clock.sleepUs(1);
    EXPECT_EQ(time()[0], 0x11);
}

TEST_F(RtcTest, AlarmFlagAndInterrupt) {
    setTime({0x59, 0x29, 0x10, 0x15, 0x03, 0x06, 0x24});
    ASSERT_TRUE(wire.write(0x51, {0x09, 0x30, 0x10, 0x80, 0x80})); // 10:30, day and weekday off
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x00}));
    clock.sleepUs(Second);
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x08}));
    EXPECT_EQ(rtc.pin("INT"), true);             // AIE off
    ASSERT_TRUE(wire.write(0x51, {0x01, 0x0A})); // AIE on, AF written 1: kept
    EXPECT_EQ(rtc.pin("INT"), false);
    ASSERT_TRUE(wire.write(0x51, {0x01, 0x02})); // AF written 0: cleared
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x02}));
    EXPECT_EQ(rtc.pin("INT"), true);
    clock.sleepUs(30 * Second); // still 10:30: the alarm does not fire again
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x02}));
}

TEST_F(RtcTest, CountdownTimerFlag) {
    ASSERT_TRUE(wire.write(0x51, {0x0E, 0x82, 0x03})); // enabled at 1 Hz, from 3
    clock.sleepUs(2 * Second);
    EXPECT_EQ(wire.readAt(0x51, 0x0F, 1), (Bytes{0x01}));
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x00}));
    clock.sleepUs(Second);
    EXPECT_EQ(wire.readAt(0x51, 0x0F, 1), (Bytes{0x03})); // reloaded
    EXPECT_EQ(wire.readAt(0x51, 0x01, 1), (Bytes{0x04}));
    ASSERT_TRUE(wire.write(0x51, {0x01, 0x01})); // TIE on, TF cleared
    clock.sleepUs(3 * Second);
    EXPECT_EQ(rtc.reg(0x01), 0x05);
    EXPECT_EQ(rtc.pin("INT"), false);
    ASSERT_TRUE(wire.write(0x51, {0x0E, 0x00})); // disabled: the count stays
    clock.sleepUs(10 * Second);
    EXPECT_EQ(rtc.reg(0x0F), 0x03);
}
} // namespace
