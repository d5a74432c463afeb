// The adapter's SPI commands: replies, chip-select transactions, filler bytes, configuration.

#include "emulator/BenchFile.h"
#include "emulator/Firmware.h"
#include "emulator/SpiMemory.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Records the wire: one entry per transaction with the MOSI bytes; answers with 0xA0, 0xA1, ...
class WireProbe : public SpiDevice {
public:
    // One entry per select; transfer appends to the latest entry.
    std::vector<Bytes> transactions;
    void select() override { transactions.emplace_back(); }
    std::uint8_t transfer(std::uint8_t mosi) override {
        transactions.back().push_back(mosi);
        // Answers count from 0xA0 again in each transaction: the fourth byte of a transaction is
        // answered 0xA3.
        return static_cast<std::uint8_t>(0xA0 + transactions.back().size() - 1);
    }
    void deselect() override {}
};

// Commands 0x64 and 0x65 leave no reply, and nullopt keeps that apart from an empty reply.
std::optional<Bytes> send(Firmware& firmware, const Bytes& frame) {
    firmware.receive(frame);
    if (!firmware.hasReply())
        return std::nullopt;
    return firmware.reply();
}

TEST(SpiFirmware, RepliesAndTransactionsOfEveryCommand) {
    // Each frame starts with the packet count 1 and the command; the 0x62 case gives the two-byte
    // counts 0,3 to write and 0,2 to read, so the wire shows its three bytes, then two fillers,
    // and the reply is the probe's answers at positions 3 and 4, 0xA3 and 0xA4.
    const struct Case {
        const char* name;
        Bytes frame;
        std::optional<Bytes> reply;
        std::vector<Bytes> wire; // MOSI bytes of each chip-select transaction
    } cases[] = {
        {"0x60 write", {1, 0x60, 0, 2, 0x06, 0x07}, Bytes{0x00}, {{0x06, 0x07}}},
        {"0x61 all MOSI bytes in the frame",
         {1, 0x61, 0, 3, 0x9F, 1, 2},
         Bytes{0xA0, 0xA1, 0xA2},
         {{0x9F, 1, 2}}},
        {"0x61 the adapter clocks its own filler",
         {1, 0x61, 0, 4, 0x03, 0x20},
         Bytes{0xA0, 0xA1, 0xA2, 0xA3},
         {{0x03, 0x20, SpiBus::Filler, SpiBus::Filler}}},
        {"0x62 write, then read",
         {1, 0x62, 0, 3, 0, 2, 0x03, 0x12, 0x34},
         Bytes{0xA3, 0xA4},
         {{0x03, 0x12, 0x34, SpiBus::Filler, SpiBus::Filler}}},
        {"0x63 two transactions, two answer bytes",
         {1, 0x63, 0, 3, 0x06, 0x02, 0x10, 0xAB},
         Bytes{0x00, 0x00},
         {{0x06}, {0x02, 0x10, 0xAB}}},
        {"0x64 no reply", {1, 0x64, 2}, std::nullopt, {}},
        {"0x65 no reply", {1, 0x65, 0xD4}, std::nullopt, {}},
        {"0x66 one byte", {1, 0x66}, Bytes{0x06}, {}}, // after the two above: 250 kHz, mode 1
        {"0x60 shorter than its count is refused", {1, 0x60, 0, 3, 1}, Bytes{128}, {}},
        {"a wrong packet count is refused", {2, 0x61, 0, 1, 5}, Bytes{128}, {}},
    };
    // One firmware serves every case in order, so settings carry over: the 0x66 case reads what
    // the 0x64 and 0x65 cases set.
    Firmware firmware(0x19);
    WireProbe& probe = firmware.spi().add(std::make_unique<WireProbe>());
    for (const Case& c : cases) {
        // Cleared for each case so that only that case's transactions are compared.
        probe.transactions.clear();
        EXPECT_EQ(send(firmware, c.frame), c.reply) << c.name;
        EXPECT_EQ(probe.transactions, c.wire) << c.name;
    }
}

// The same clock code 4 is taken at revision 0x51 but not at 0x50, so for equal frames the
// configuration byte read by 0x66 differs by revision.
TEST(SpiFirmware, ConfigurationByteByRevision) {
    const struct Case {
        std::uint8_t revision;
        Bytes clockFrame;
        std::uint8_t mode;
        std::uint8_t configuration;
    } cases[] = {
        {0x51, {1, 0x64, 4}, 1, 0x14}, // 6 MHz above revision 80
        {0x51, {1, 0x64, 4}, 3, 0x1C},
        {0x51, {1, 0x64, 0}, 2, 0x08},
        {0x50, {1, 0x64, 4}, 1, 0x05}, // no 6 MHz at revision 80: the clock stays 1 MHz
        {0x50, {1, 0x64, 2}, 1, 0x06},
        {0x12, {1, 0x64, 9}, 0, 0x01}, // an unknown code changes nothing
    };
    for (const Case& c : cases) {
        Firmware firmware(c.revision);
        firmware.powerOn();
        EXPECT_EQ(send(firmware, {1, 0x66}), Bytes{0x01}); // power-on: 1 MHz, mode 0
        send(firmware, c.clockFrame);
        // The mode sits in bits 2 and 3 above 0xD0: mode 3 gives 0xDC, mode 1 gives 0xD4.
        send(firmware, {1, 0x65, static_cast<std::uint8_t>(0xD0 | c.mode << 2)});
        EXPECT_EQ(send(firmware, {1, 0x66}), Bytes{c.configuration})
            << int{c.revision} << " " << int{c.clockFrame[2]};
    }
}

TEST(SpiFirmware, NoMemoryInTheSocketReadsHigh) {
    Firmware firmware(0x19);
    // No device is added, and all three read bytes come back 0xFF.
    EXPECT_EQ(send(firmware, {1, 0x61, 0, 3, 0x05}), (Bytes{0xFF, 0xFF, 0xFF}));
}

TEST(SpiBench, MemoriesAndSocketFromAFile) {
    std::string error;
    // Two memories and socket 1: the device in use is the second one listed.
    const auto bench =
        parseBench("[adapter]\nspi = 25LC1024\nspi = 25LC020A\nspi-socket = 1\n", error);
    ASSERT_TRUE(bench) << error;
    VirtualClock clock;
    SimulatedKit kit(clock);
    ASSERT_TRUE(applyBench(*bench, kit, error)) << error;
    const SpiBus& bus = kit.adapter(0).firmware().spi();
    EXPECT_EQ(bus.socket(), 1u);
    EXPECT_EQ(dynamic_cast<const SpiMemory*>(bus.device())->type().name, "25LC020A");

    // An unknown memory name still parses; the error comes only from applyBench.
    const auto unknown = parseBench("[adapter]\nspi = 25XX999\n", error);
    ASSERT_TRUE(unknown);
    SimulatedKit other(clock);
    EXPECT_FALSE(applyBench(*unknown, other, error));
    EXPECT_EQ(error, "unknown SPI memory 25XX999");
    // A socket that is not a number already fails in parsing.
    EXPECT_FALSE(parseBench("[adapter]\nspi-socket = two\n", error));
}

TEST(SpiBench, EveryMemoryTypeIsConsistent) {
    for (const SpiMemoryType& type : spiMemoryTypes()) {
        EXPECT_EQ(findSpiMemoryType(type.name), &type) << type.name;
        // x & (x - 1) clears the lowest set bit, so it is zero only for powers of two; the first
        // test excludes zero.
        EXPECT_TRUE(type.size && (type.size & (type.size - 1)) == 0) << type.name;
        EXPECT_TRUE(type.pageSize && (type.pageSize & (type.pageSize - 1)) == 0) << type.name;
        // Addresses may carry one bit beyond their bytes: one address byte allows up to 512 bytes.
        EXPECT_LE(std::uint64_t{type.size}, std::uint64_t{1} << (8 * type.addressBytes + 1))
            << type.name;
        // Exactly the flash types have a sector erase time.
        EXPECT_EQ(type.flash, type.sectorEraseUs > 0) << type.name;
        EXPECT_GT(type.writeUs, 0u) << type.name;
    }
}

} // namespace
