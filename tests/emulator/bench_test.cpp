// Bench files, the default bench and the kit the environment chooses.

#include "emulator/BenchFile.h"
#include "emulator/ChipModels.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SerialMemory.h"
#include "emulator/VirtualClock.h"
#include "emulator/chips/sensorLm75.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// A pointer dynamic_cast yields null both when the device at that address is some other chip type
// and when deviceAt gives null, so callers such as the environment test can check the result
// directly.
const SerialMemory* memoryAt(SimAdapter& adapter, std::uint8_t address) {
    return dynamic_cast<const SerialMemory*>(adapter.i2c().deviceAt(address));
}

// A program's default bench as it gives it: one adapter 0x2000 with memories and a sensor in their
// demonstration state, and a chip as tests use it.
constexpr std::string_view demoBench = R"([adapter]
product = 0x2000
serial = QV2000123456
revision = 0x19
i2c = 0x50 24LC256 demo
i2c = 0x52 RAM16 demo
i2c = 0x48 LM75A demo
i2c = 0x53 24LC02
)";

// Parsing only records what the text says; applyBench then builds the chips on the kit's adapter,
// so both steps are checked here.
TEST(BenchFile, DemonstrationState) {
    std::string error;
    const std::optional<Bench> bench = parseBench(demoBench, error);
    ASSERT_TRUE(bench) << error;
    ASSERT_EQ(bench->adapters.at(0).i2c.size(), 4u);
    EXPECT_TRUE(bench->adapters[0].i2c[0].demo);
    EXPECT_FALSE(bench->adapters[0].i2c[3].demo);
    VirtualClock clock;
    SimulatedKit kit(clock);
    ASSERT_TRUE(applyBench(*bench, kit, error)) << error;
    SimAdapter& adapter = kit.adapter(0);
    EXPECT_EQ(adapter.config().productId, 0x2000);
    // The bench text sets no vendor, so the 0x18E4 seen here is a default that parsing or applying
    // supplies.
    EXPECT_EQ(adapter.config().vendorId, 0x18E4);
    EXPECT_EQ(adapter.config().revision, 0x19);
    EXPECT_TRUE(kit.isPlugged(0));

    // A memory: a banner naming it, blanks to the end of its row, then a counting pattern.
    const std::vector<std::uint8_t>& eeprom = memoryAt(adapter, 0x50)->contents();
    // 0xA0 is the 7-bit address 0x50 shifted left once. The banner is 33 characters long, so bytes
    // 33 to 47 are blanks that fill out the third 16-byte row.
    const std::string banner = "24LC256 at 0xA0, simulated bench ";
    EXPECT_EQ(std::string(eeprom.begin(), eeprom.begin() + std::ptrdiff_t(banner.size())), banner);
    EXPECT_EQ(eeprom[banner.size()], ' ');
    EXPECT_EQ(eeprom[47], ' ');
    // Each byte checked past the blanks equals the low byte of its address: 48 is 0x30, 0x1FF is
    // 0xFF, 0x7F00 is 0x00 and 0x7FFF is 0xFF.
    EXPECT_EQ(eeprom[48], 0x30);
    EXPECT_EQ(eeprom[0x1FF], 0xFF);
    EXPECT_EQ(eeprom[0x7FFF], 0xFF);
    EXPECT_EQ(eeprom[0x7F00], 0x00);
    // A chip smaller than the banner holds what fits of it.
    const std::vector<std::uint8_t>& small = memoryAt(adapter, 0x52)->contents();
    // The chip at 0x52 (0xA4 shifted) holds 16 bytes, so its banner is cut after the "s" of
    // "simulated".
    EXPECT_EQ(std::string(small.begin(), small.end()), "RAM16 at 0xA4, s");
    // Without "demo" a memory starts erased, as tests expect.
    const std::vector<std::uint8_t>& erased = memoryAt(adapter, 0x53)->contents();
    EXPECT_TRUE(std::all_of(erased.begin(), erased.end(), [](auto b) { return b == 0xFF; }));

    // The sensor reads a room temperature that drifts slowly: 21.0 degC now, then up by
    // 2.5 degC over ten minutes of the clock and down again over the next ten.
    auto* sensor = dynamic_cast<Lm75Chip*>(adapter.i2c().deviceAt(0x48));
    ASSERT_TRUE(sensor);
    // The register is read as a signed 16-bit value in 1/256 degC, so a negative temperature comes
    // out negative.
    const auto celsius = [&] {
        sensor->start(0x48, true); // brings the conversions up to date
        return static_cast<std::int16_t>(sensor->tempRegister()) / 256.0;
    };
    EXPECT_EQ(celsius(), 21.0);
    std::vector<double> minutes;
    for (int minute = 1; minute <= 20; ++minute) {
        // Moves the virtual clock on by 60 000 000 microseconds, one minute, before each reading.
        clock.sleepUs(60'000'000);
        minutes.push_back(celsius());
    }
    // The loop starts at minute 1, so index 4 is minute 5: 21.0 plus half of the 2.5 degC rise
    // gives 22.25.
    EXPECT_EQ(minutes[4], 22.25);  // five minutes on
    EXPECT_EQ(minutes[9], 23.5);   // ten: the top
    EXPECT_EQ(minutes[14], 22.25); // fifteen
    EXPECT_EQ(minutes[19], 21.0);  // twenty: back down
    // Consecutive readings taken one minute apart may differ by at most 0.25 degC.
    for (std::size_t i = 1; i < minutes.size(); ++i)
        EXPECT_LE(std::abs(minutes[i] - minutes[i - 1]), 0.25) << i; // slowly
    // A temperature a test sets stops the drift.
    sensor->setTemperatureEighths(30 * 8);
    clock.sleepUs(120'000'000);
    EXPECT_EQ(celsius(), 30.0);
}

// The demo flag is accepted when parsing; only applying finds that this model has no demonstration
// contents.
TEST(BenchFile, DemonstrationOfAChipWithoutOne) {
    std::string error;
    const std::optional<Bench> bench = parseBench("[adapter]\ni2c = 0x20 PCA9554 demo\n", error);
    ASSERT_TRUE(bench) << error;
    VirtualClock clock;
    SimulatedKit kit(clock);
    EXPECT_FALSE(applyBench(*bench, kit, error));
    EXPECT_EQ(error, "PCA9554 has no demonstration state");
}

// Every name in chipModelNames must build a chip, while an unknown name gives nothing.
TEST(BenchFile, EveryModelNameMakesAChip) {
    VirtualClock clock;
    for (const std::string& name : chipModelNames())
        EXPECT_TRUE(makeChip(name, clock)) << name;
    EXPECT_FALSE(makeChip("24LC999", clock));
}

TEST(BenchFile, FileWithTwoAdapters) {
    std::string error;
    // Lines starting with # and text after ; are ignored, and a revision may be written in decimal
    // (24 here).
    const std::optional<Bench> bench = parseBench(R"(
# two adapters
[adapter]
vendor = 0x04CC
product = 0xF297
serial = QVF297000001   ; comment
revision = 24
i2c = 0x50 24LC515
spi = 25LC640
[adapter]
product = 0x2003
plugged = no
)",
                                                  error);
    ASSERT_TRUE(bench) << error;
    ASSERT_EQ(bench->adapters.size(), 2u);
    EXPECT_EQ(bench->adapters[0].config.vendorId, 0x04CC);
    EXPECT_EQ(bench->adapters[0].config.revision, 24);
    EXPECT_EQ(bench->adapters[0].spiMemories, std::vector<std::string>{"25LC640"});
    // The second adapter sets no serial key, yet it ends up with this serial, so a missing serial
    // is filled by default when parsing.
    EXPECT_EQ(bench->adapters[1].config.serial, "QV2000123456");
    VirtualClock clock;
    SimulatedKit kit(clock);
    ASSERT_TRUE(applyBench(*bench, kit, error)) << error;
    EXPECT_EQ(kit.adapter(0).config().serial, "QVF297000001");
    // The 24LC515 answers at both 0x50 and 0x54 as one device.
    EXPECT_EQ(kit.adapter(0).i2c().deviceAt(0x54), kit.adapter(0).i2c().deviceAt(0x50));
    EXPECT_TRUE(kit.isPlugged(0));
    // An adapter is plugged unless it says plugged = no.
    EXPECT_FALSE(kit.isPlugged(1));
}

TEST(BenchFile, Errors) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"product = 1", "line 1: a key outside an [adapter] section"},
        {"[adapter]\n[chips]", "line 2: unknown section [chips]"},
        {"[adapter]\nproduct 0x2000", "line 2: expected key = value"},
        {"[adapter]\nproduct = 0x12345", "line 2: a 16-bit id expected"},
        {"[adapter]\nrevision = x", "line 2: a revision byte expected"},
        {"[adapter]\nplugged = maybe", "line 2: plugged is yes or no"},
        {"[adapter]\n\ni2c = 0x80 24LC02", "line 3: expected a 7-bit address and a model"},
        {"[adapter]\ni2c = 0x50", "line 2: expected a 7-bit address and a model"},
        {"[adapter]\ni2c = 0x50 24LC02 full",
         "line 2: expected a 7-bit address, a model and optionally demo"},
        {"[adapter]\ncolour = red", "line 2: unknown key colour"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseBench(text, error)) << text;
        EXPECT_EQ(error, message);
    }
    // These texts parse cleanly but fail in applyBench, whose messages carry no line number.
    const std::vector<std::pair<std::string, std::string>> applyCases{
        {"[adapter]\ni2c = 0x50 24LC999", "unknown chip model 24LC999"},
        {"[adapter]\ni2c = 0x51 24LC02\ni2c = 0x50 24LC16", "24LC16: I2C address 0x51 is taken"},
        {"[adapter]\ni2c = 0x53 24LC04", "24LC04: I2C address 0x53 is no base address for this "
                                         "chip"},
    };
    for (const auto& [text, message] : applyCases) {
        std::string error;
        const std::optional<Bench> bench = parseBench(text, error);
        ASSERT_TRUE(bench) << error;
        VirtualClock clock;
        SimulatedKit kit(clock);
        EXPECT_FALSE(applyBench(*bench, kit, error)) << text;
        EXPECT_EQ(error, message);
    }
    std::string error;
    // The message names only the file's base name, followed by the system's error text.
    EXPECT_FALSE(loadBench("/nonexistent/bench.ini", error));
    EXPECT_EQ(error, "bench.ini was not opened: No such file or directory");
}

TEST(KitFromEnvironment, SimulatorWithBenchAndFrameLog) {
    const std::string bench = ::testing::TempDir() + "env_bench.ini";
    const std::string log = ::testing::TempDir() + "env_frames.log";
    std::ofstream(bench) << "[adapter]\nproduct = 0x2003\nserial = QV2003000042\n";
    // The old log is deleted so that the first line read below was written by this test.
    std::remove(log.c_str());
    setenv("ADAPTER_BACKEND", "simulator", 1);
    setenv("ADAPTER_BENCH", bench.c_str(), 1);
    setenv("ADAPTER_FRAME_LOG", log.c_str(), 1);
    // The file named in ADAPTER_BENCH takes the place of the default bench passed in, as the
    // serial check below shows.
    std::unique_ptr<UsbKit> kit = kitFromEnvironment(demoBench);
    auto* simulated = dynamic_cast<SimulatedKit*>(kit.get());
    ASSERT_TRUE(simulated);
    // The simulated kit runs on the program-wide clock rather than on a clock of its own.
    EXPECT_EQ(&simulated->clock(), &programClock());
    ASSERT_EQ(simulated->adapterCount(), 1);
    EXPECT_EQ(simulated->adapter(0).config().serial, "QV2003000042");
    std::uint8_t frame[2] = {1, 0x70};
    std::uint32_t moved = 0;
    // Sends the two-byte frame 01 70 (3.3 V off, which gets no reply) out on endpoint 0x03.
    simulated->transferBulk(simulated->handleOf(0), 0x03, false, frame, 2, moved, 4000);
    std::ifstream file(log);
    std::string line;
    std::getline(file, line);
    // Each log line gives the direction, the byte count and the bytes in hex.
    EXPECT_EQ(line, "OUT 2 01 70");
    // A program keeps its transfers in the file alone, none in memory.
    EXPECT_TRUE(simulated->frameLog().records().empty());

    // With both variables cleared, the kit falls back to the default bench passed in, with its
    // memory at 0x50.
    unsetenv("ADAPTER_BENCH");
    unsetenv("ADAPTER_FRAME_LOG");
    kit = kitFromEnvironment(demoBench);
    simulated = dynamic_cast<SimulatedKit*>(kit.get());
    ASSERT_TRUE(simulated);
    EXPECT_EQ(simulated->adapter(0).config().serial, "QV2000123456");
    EXPECT_TRUE(memoryAt(simulated->adapter(0), 0x50));
    // Without a file nothing is logged at all.
    simulated->transferBulk(simulated->handleOf(0), 0x03, false, frame, 2, moved, 4000);
    EXPECT_TRUE(simulated->frameLog().records().empty());
    // Without ADAPTER_BACKEND set to simulator, kitFromEnvironment returns a kit that is not a
    // SimulatedKit.
    unsetenv("ADAPTER_BACKEND");
    kit = kitFromEnvironment(demoBench);
    EXPECT_FALSE(dynamic_cast<SimulatedKit*>(kit.get()));
}

} // namespace
