// The serial memories: addressing of every size, page writes, the write cycle, the 24LC515.

#include "support/SimFixture.h"

#include "emulator/SerialMemory.h"

#include <bit>
#include <memory>

namespace {

struct MemoryRig : SimRig {
    SerialMemory& add(std::uint8_t address, const char* type) {
        return bus().add(address, std::make_unique<SerialMemory>(*findMemoryType(type), clock));
    }
    // One byte through the adapter: write-read with the memory's address bytes.
    std::optional<Bytes> readAt(std::uint8_t address7, std::uint32_t at, unsigned addressBytes,
                                std::uint16_t count = 1) {
        Bytes frame{1,
                    0x40,
                    0,
                    static_cast<std::uint8_t>(addressBytes),
                    static_cast<std::uint8_t>(count >> 8),
                    static_cast<std::uint8_t>(count),
                    static_cast<std::uint8_t>(address7 << 1),
                    static_cast<std::uint8_t>(address7 << 1 | 1)};
        if (addressBytes == 2)
            frame.push_back(static_cast<std::uint8_t>(at >> 8));
        frame.push_back(static_cast<std::uint8_t>(at));
        frame[0] = static_cast<std::uint8_t>((frame.size() + 63) / 64);
        return exchange(frame);
    }
    std::optional<Bytes> writeAt(std::uint8_t address7, std::uint32_t at, unsigned addressBytes,
                                 const Bytes& data, bool stop = true) {
        Bytes frame{1, static_cast<std::uint8_t>(stop ? 0x00 : 0x01), 0, 0,
                    static_cast<std::uint8_t>(address7 << 1)};
        if (addressBytes == 2)
            frame.push_back(static_cast<std::uint8_t>(at >> 8));
        frame.push_back(static_cast<std::uint8_t>(at));
        frame.insert(frame.end(), data.begin(), data.end());
        const std::size_t count = frame.size() - 5;
        frame[2] = static_cast<std::uint8_t>(count >> 8);
        frame[3] = static_cast<std::uint8_t>(count);
        frame[0] = static_cast<std::uint8_t>((frame.size() + 63) / 64);
        return exchange(frame);
    }
};

class MemoryTest : public ::testing::Test, public MemoryRig {};

TEST(MemoryTypes, TableIsConsistent) {
    for (const MemoryType& type : memoryTypes()) {
        SCOPED_TRACE(std::string(type.name));
        EXPECT_TRUE(std::has_single_bit(type.size));
        EXPECT_GE(type.size, 16u);
        EXPECT_LE(type.size, 65536u);
        if (type.pageSize) {
            EXPECT_TRUE(std::has_single_bit(unsigned{type.pageSize}));
            EXPECT_EQ(type.size % type.pageSize, 0u);
            EXPECT_GT(type.writeCycleUs, 0u);
        } else {
            EXPECT_EQ(type.writeCycleUs, 0u);
        }
        EXPECT_TRUE(!type.splitHalves || type.size == 65536);
    }
}

// Every memory is written at its first and last byte through the adapter, under the device
// address that reaches it, and answers exactly the addresses its block bits give.
TEST(MemoryTypes, EveryTypeIsAddressedByItsSize) {
    for (const MemoryType& type : memoryTypes()) {
        SCOPED_TRACE(std::string(type.name));
        MemoryRig rig;
        SerialMemory& chip = rig.add(0x50, std::string(type.name).c_str());
        const unsigned addressBytes = type.size > 2048 ? 2 : 1;
        EXPECT_EQ(chip.addressBytes(), addressBytes);
        const unsigned expectedBlocks = type.splitHalves                       ? 2
                                        : addressBytes == 1 && type.size > 256 ? type.size / 256
                                                                               : 1;
        const std::uint8_t blockStep = type.splitHalves ? 4 : 1;
        for (unsigned a = 0x50; a < 0x58; ++a) {
            const bool answers =
                (a - 0x50) % blockStep == 0 && (a - 0x50) / blockStep < expectedBlocks;
            EXPECT_EQ(rig.bus().deviceAt(static_cast<std::uint8_t>(a)) == &chip, answers) << a;
        }
        const std::uint32_t blockSize = type.size / expectedBlocks;
        const auto lastAddress7 =
            static_cast<std::uint8_t>(0x50 + (expectedBlocks - 1) * blockStep);
        EXPECT_EQ(rig.writeAt(0x50, 0, addressBytes, {0xA5}), Bytes{0});
        rig.clock.sleepMs(10);
        EXPECT_EQ(rig.writeAt(lastAddress7, blockSize - 1, addressBytes, {0x5A}), Bytes{0});
        rig.clock.sleepMs(10);
        EXPECT_EQ(chip.contents().front(), 0xA5);
        EXPECT_EQ(chip.contents().back(), 0x5A);
        EXPECT_EQ(rig.readAt(lastAddress7, blockSize - 1, addressBytes), (Bytes{0, 0x5A}));
    }
}

TEST_F(MemoryTest, PageWriteWrapsInsideItsPage) {
    SerialMemory& eeprom = add(0x51, "24LC02"); // 8-byte pages
    EXPECT_EQ(writeAt(0x51, 0x0E, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), Bytes{0});
    // 1 and 2 go to 0x0E and 0x0F, 3 to 10 wrap to 0x08 and on, 9 to 11 overwrite 0x0E, 0x0F
    // and 0x08.
    EXPECT_EQ(Bytes(eeprom.contents().begin() + 8, eeprom.contents().begin() + 16),
              (Bytes{11, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(eeprom.contents()[0x10], 0xFF);
    EXPECT_EQ(eeprom.contents()[0x07], 0xFF);
}

TEST_F(MemoryTest, AddressNotAcknowledgedDuringTheWriteCycle) {
    SerialMemory& eeprom = add(0x50, "24LC256"); // 5 ms write cycle
    EXPECT_EQ(writeAt(0x50, 0x1234, 2, {0x42}), Bytes{0});
    // The reply comes as the write's STOP ends the frame: the write cycle starts then. A frame's
    // address byte has passed 10 bit times (100 us at 100 kHz) after the frame went out.
    const std::uint64_t stop = clock.nowUs();
    EXPECT_TRUE(eeprom.busy());
    EXPECT_EQ(readAt(0x50, 0x1234, 2), Bytes{1});
    EXPECT_EQ(writeAt(0x50, 0x1235, 2, {0x43}), Bytes{1});
    clock.sleepUs(stop + 4999 - 100 - clock.nowUs());
    EXPECT_EQ(readAt(0x50, 0x1234, 2), Bytes{1});
    clock.sleepUs(stop + 5000 - 100 - clock.nowUs());
    EXPECT_EQ(readAt(0x50, 0x1234, 2, 2), (Bytes{0, 0x42, 0xFF}));
    // Setting the address alone starts no write cycle.
    EXPECT_EQ(writeAt(0x50, 0x1234, 2, {}), Bytes{0});
    EXPECT_FALSE(eeprom.busy());
}

TEST_F(MemoryTest, DataIsCommittedAtStopOnly) {
    SerialMemory& eeprom = add(0x50, "24LC256");
    eeprom.contents()[0x100] = 0x11;
    // Without STOP the page waits; the repeated START of the read drops it.
    EXPECT_EQ(writeAt(0x50, 0x100, 2, {0x99}, false), Bytes{0});
    EXPECT_EQ(eeprom.contents()[0x100], 0x11);
    EXPECT_EQ(exchange({1, 0x40, 0, 2, 0, 1, 0xA0, 0xA1, 0x01, 0x00}), (Bytes{0, 0x11}));
    EXPECT_FALSE(eeprom.busy());
    EXPECT_EQ(eeprom.contents()[0x100], 0x11);
}

TEST_F(MemoryTest, SplitChipAnswersTwoHalves) {
    SerialMemory& eeprom = add(0x50, "24LC515");
    EXPECT_EQ(bus().deviceAt(0x54), &eeprom);
    EXPECT_EQ(bus().deviceAt(0x51), nullptr);
    EXPECT_EQ(writeAt(0x54, 0x0001, 2, {0xB1}), Bytes{0});
    clock.sleepMs(5);
    EXPECT_EQ(writeAt(0x50, 0x7FFF, 2, {0xA7}), Bytes{0});
    clock.sleepMs(5);
    EXPECT_EQ(eeprom.contents()[0x8001], 0xB1);
    EXPECT_EQ(eeprom.contents()[0x7FFF], 0xA7);
    // Address bit 15 is no part of a half; reads roll over inside the half.
    EXPECT_EQ(readAt(0x54, 0x8001, 2), (Bytes{0, 0xB1}));
    EXPECT_EQ(readAt(0x50, 0x7FFF, 2, 2), (Bytes{0, 0xA7, 0xFF}));
    eeprom.contents()[0] = 0x00;
    EXPECT_EQ(readAt(0x50, 0x7FFF, 2, 2), (Bytes{0, 0xA7, 0x00}));
}

TEST_F(MemoryTest, RamHasNoPageAndNoWriteCycle) {
    SerialMemory& fram = add(0x52, "FM24W256");
    Bytes data(300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(writeAt(0x52, 0x7FF0, 2, data), Bytes{0});
    EXPECT_FALSE(fram.busy());
    // The 300 bytes roll over from 0x7FFF to 0.
    EXPECT_EQ(fram.contents()[0x7FF0], data[0]);
    EXPECT_EQ(fram.contents()[0x0000], data[16]);
    EXPECT_EQ(fram.contents()[283], data[299]);
    EXPECT_EQ(readAt(0x52, 0x7FFF, 2, 2), (Bytes{0, data[15], data[16]}));
}

TEST_F(MemoryTest, WriteProtectRefusesDataBytes) {
    SerialMemory& eeprom = add(0x50, "24LC16");
    ASSERT_TRUE(eeprom.setPin("WP", true));
    EXPECT_EQ(writeAt(0x53, 0x10, 1, {0x77}), Bytes{2});
    EXPECT_FALSE(eeprom.busy());
    eeprom.setPin("WP", false);
    EXPECT_EQ(writeAt(0x53, 0x10, 1, {0x77}), Bytes{0});
    clock.sleepMs(5);
    EXPECT_EQ(eeprom.contents()[0x310], 0x77);
    EXPECT_EQ(eeprom.pin("WP"), false);
    EXPECT_EQ(eeprom.pin("SDA"), std::nullopt);
}

} // namespace
