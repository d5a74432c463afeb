// Bench files, the default bench and the kit the environment chooses.

#include "emulator/BenchFile.h"
#include "emulator/ChipModels.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SerialMemory.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

const SerialMemory* memoryAt(SimAdapter& adapter, std::uint8_t address) {
    return dynamic_cast<const SerialMemory*>(adapter.i2c().deviceAt(address));
}

TEST(BenchFile, DefaultBench) {
    std::string error;
    const std::optional<Bench> bench = parseBench(defaultBenchText(), error);
    ASSERT_TRUE(bench) << error;
    VirtualClock clock;
    SimulatedKit kit(clock);
    ASSERT_TRUE(applyBench(*bench, kit, error)) << error;
    ASSERT_EQ(kit.adapterCount(), 1);
    SimAdapter& adapter = kit.adapter(0);
    EXPECT_EQ(adapter.config().productId, 0x2000);
    EXPECT_EQ(adapter.config().vendorId, 0x18E4);
    EXPECT_EQ(adapter.config().serial, "QV2000123456");
    EXPECT_EQ(adapter.config().revision, 0x19);
    EXPECT_TRUE(kit.isPlugged(0));
    const SerialMemory* eeprom = memoryAt(adapter, 0x50);
    ASSERT_TRUE(eeprom);
    EXPECT_EQ(eeprom->type().size, 32768u);
    EXPECT_EQ(eeprom->type().pageSize, 64);
    ASSERT_TRUE(memoryAt(adapter, 0x53));
    EXPECT_EQ(memoryAt(adapter, 0x53)->type().size, 256u);
    EXPECT_EQ(memoryAt(adapter, 0x53)->type().pageSize, 8);
    ASSERT_TRUE(memoryAt(adapter, 0x52));
    EXPECT_EQ(memoryAt(adapter, 0x52)->type().size, 32768u);
    EXPECT_EQ(memoryAt(adapter, 0x52)->type().pageSize, 0);
    for (const std::uint8_t address : {0x20, 0x21, 0x51, 0x60, 0x6F, 0x70})
        EXPECT_TRUE(adapter.i2c().deviceAt(address)) << int{address};
}

TEST(BenchFile, EveryModelNameMakesAChip) {
    VirtualClock clock;
    for (const std::string& name : chipModelNames())
        EXPECT_TRUE(makeChip(name, clock)) << name;
    EXPECT_FALSE(makeChip("24LC999", clock));
}

TEST(BenchFile, FileWithTwoAdapters) {
    std::string error;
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
    EXPECT_EQ(bench->adapters[1].config.serial, "QV2000123456");
    VirtualClock clock;
    SimulatedKit kit(clock);
    ASSERT_TRUE(applyBench(*bench, kit, error)) << error;
    EXPECT_EQ(kit.adapter(0).config().serial, "QVF297000001");
    EXPECT_EQ(kit.adapter(0).i2c().deviceAt(0x54), kit.adapter(0).i2c().deviceAt(0x50));
    EXPECT_TRUE(kit.isPlugged(0));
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
        {"[adapter]\ncolour = red", "line 2: unknown key colour"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseBench(text, error)) << text;
        EXPECT_EQ(error, message);
    }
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
    EXPECT_FALSE(loadBench("/nonexistent/bench.ini", error));
    EXPECT_EQ(error, "cannot open /nonexistent/bench.ini");
}

TEST(KitFromEnvironment, SimulatorWithBenchAndFrameLog) {
    const std::string bench = ::testing::TempDir() + "env_bench.ini";
    const std::string log = ::testing::TempDir() + "env_frames.log";
    std::ofstream(bench) << "[adapter]\nproduct = 0x2003\nserial = QV2003000042\n";
    std::remove(log.c_str());
    setenv("ADAPTER_BACKEND", "simulator", 1);
    setenv("ADAPTER_BENCH", bench.c_str(), 1);
    setenv("ADAPTER_FRAME_LOG", log.c_str(), 1);
    std::unique_ptr<UsbKit> kit = kitFromEnvironment();
    auto* simulated = dynamic_cast<SimulatedKit*>(kit.get());
    ASSERT_TRUE(simulated);
    EXPECT_EQ(&simulated->clock(), &programClock());
    ASSERT_EQ(simulated->adapterCount(), 1);
    EXPECT_EQ(simulated->adapter(0).config().serial, "QV2003000042");
    std::uint8_t frame[2] = {1, 0x70};
    std::uint32_t moved = 0;
    simulated->transferBulk(simulated->handleOf(0), 0x03, false, frame, 2, moved, 4000);
    std::ifstream file(log);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "OUT 2 01 70");

    unsetenv("ADAPTER_BENCH");
    unsetenv("ADAPTER_FRAME_LOG");
    kit = kitFromEnvironment();
    simulated = dynamic_cast<SimulatedKit*>(kit.get());
    ASSERT_TRUE(simulated);
    EXPECT_EQ(simulated->adapter(0).config().serial, "QV2000123456");
    unsetenv("ADAPTER_BACKEND");
    kit = kitFromEnvironment();
    EXPECT_FALSE(dynamic_cast<SimulatedKit*>(kit.get()));
}

} // namespace
