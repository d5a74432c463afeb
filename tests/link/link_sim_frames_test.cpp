// The four I2C frame routines as the adapter sees them: the frame log of the simulated kit.

#include "support/LinkSimFixture.h"

#include "emulator/FrameLog.h"
#include "emulator/SerialMemory.h"
#include "link/I2cRoutines.h"

#include <memory>
#include <numeric>

namespace {

class LinkSimFrames : public LinkSimFixture {
protected:
    void SetUp() override {
        const int id = kit.addAdapter({});
        SimAdapter& adapter = kit.adapter(id);
        ram = &adapter.i2c().add(0x20,
                                 std::make_unique<SerialMemory>(*findMemoryType("PCF8570"), clock));
        eeprom = &adapter.i2c().add(
            0x50, std::make_unique<SerialMemory>(*findMemoryType("24LC16"), clock));
        std::iota(ram->contents().begin(), ram->contents().end(), 0);
        window.start();
        settle();
        kit.frameLog().clear();
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const FrameRecord& record : kit.frameLog().records())
            lines.push_back(FrameLog::line(record));
        kit.frameLog().clear();
        return lines;
    }

    SerialMemory* ram = nullptr;
    SerialMemory* eeprom = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(LinkSimFrames, WriteByteAndReadByte) {
    I2CWriteByte(link, 0x41, 0x05, 0xAB);
    EXPECT_EQ(logLines(), (Lines{"OUT 7 01 00 00 02 40 05 AB", "IN 1 00"}));
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(I2CReadByte(link, 0x41, 0x05, buffer), 0);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0xAB}));
    EXPECT_EQ(logLines(), (Lines{"OUT 9 01 40 00 01 00 01 40 41 05", "IN 2 00 AB"}));
    // An absent chip: the status byte alone.
    EXPECT_EQ(I2CReadByte(link, 0x90, 0x00, buffer), 1);
    EXPECT_EQ(logLines(), (Lines{"OUT 9 01 40 00 01 00 01 90 91 00", "IN 1 01"}));
}

// The adapter answers a write with its status byte alone; the routine asks for two bytes and
// must take the one that came.
TEST_F(LinkSimFrames, WriteByteTakesTheOneByteStatusReply) {
    EXPECT_EQ(I2CWriteByte(link, 0x41, 0x05, 0xAB), 0);
    EXPECT_EQ(I2CWriteByte(link, 0x90, 0x05, 0xAB), 1);
}

TEST_F(LinkSimFrames, ReadArray) {
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(I2CReadArray(link, 0x40, 0xFE, 3, buffer), 0);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0xFE, 0xFF, 0x00}));
    EXPECT_EQ(logLines(), (Lines{"OUT 9 01 40 00 01 00 03 40 41 FE", "IN 4 00 FE FF 00"}));
    // 300 bytes from a 2 KB EEPROM: count 01 2C and a reply of 301 bytes.
    EXPECT_EQ(I2CReadArray(link, 0xA0, 0x00, 300, buffer), 0);
    ASSERT_EQ(buffer.size(), 301u);
    const auto records = kit.frameLog().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FrameLog::line(records[0]), "OUT 9 01 40 00 01 01 2C A0 A1 00");
    EXPECT_EQ(records[1].bytes.size(), 301u);
}

TEST_F(LinkSimFrames, WriteArray) {
    std::vector<std::uint8_t> data(59);
    std::iota(data.begin(), data.end(), 0x10);
    EXPECT_EQ(I2CWriteArray(link, 0xA2, 0x00, 17, data), 22);
    std::vector<std::uint8_t> reply(2);
    EXPECT_EQ(link.BulkRead(2, reply.data()), 1u);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(logLines(), (Lines{"OUT 22 01 00 00 11 A2 00 10 11 12 13 14 15 16 17 18 19 1A 1B "
                                 "1C 1D 1E 1F",
                                 "IN 1 00"}));
    // The 2 KB chip at 0x50 takes 0xA2 as its block 1; the page of 16 bytes wraps.
    EXPECT_EQ(eeprom->contents()[0x100], 0x10);
    EXPECT_EQ(eeprom->contents()[0x10F], 0x1F);

    clock.sleepMs(5);
    EXPECT_EQ(I2CWriteArray(link, 0xA0, 0x40, 60, data), 65);
    EXPECT_EQ(link.BulkRead(2, reply.data()), 1u);
    EXPECT_EQ(reply[0], 0);
    const auto frames = kit.frameLog().outFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 65u);
    EXPECT_EQ(frames[0][0], 2); // packet count
}

} // namespace
