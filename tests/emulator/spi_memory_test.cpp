// The SPI memory models on the simulated adapter, driven through the SPI routines of the link.

#include "support/LinkSimFixture.h"

#include "emulator/SpiMemory.h"
#include "link/Frames.h"
#include "link/SpiRoutines.h"
#include "link/Transaction.h"

#include <memory>
#include <numeric>

namespace {
using Bytes = std::vector<std::uint8_t>;

class SpiMemoryTest : public LinkSimFixture {
protected:
    SpiMemory& start(const char* model) {
        const int id = kit.addAdapter({});
        SpiMemory& chip = kit.adapter(id).firmware().spi().add(
            std::make_unique<SpiMemory>(*findSpiMemoryType(model), clock));
        window.start();
        settle();
        return chip;
    }
    std::uint8_t statusRegister() {
        Bytes reply;
        const Bytes rdsr{SpiMemory::RDSR, 0xFF};
        EXPECT_EQ(adapterQuery(link, Frame::spiExchange(2, rdsr), 2, 2, reply),
                  AdapterAnswer::Complete);
        return reply.at(1);
    }
    void command(std::uint8_t opcode) { EXPECT_EQ(SPI_Write(link, 1, Bytes{opcode}), 1); }
    void waitUs(std::uint64_t us) { clock.sleepUs(us); }
};

TEST_F(SpiMemoryTest, OneAddressByteWithTheNinthBitInTheOpcode) {
    SpiMemory& chip = start("25LC040A");
    const Bytes data{1, 2, 3, 4};
    Bytes answer;
    // 0x63: WREN alone, then WRITE with A8 (0x0A), address 0x10 and the data.
    EXPECT_EQ(SPI_WriteArrayOC(link, SpiMemory::WREN, 0x0A, 0x10, 4, data, answer).sent, 11);
    EXPECT_EQ(Bytes(chip.contents().begin() + 0x110, chip.contents().begin() + 0x114), data);
    EXPECT_EQ(chip.contents()[0x10], 0xFF); // the lower half untouched
    waitUs(5000);
    Bytes read;
    EXPECT_EQ(SPI_ReadArray(link, 0x0B, 0x10, 4, read), 0);
    EXPECT_EQ(Bytes(read.begin() + 2, read.end()), data);
    EXPECT_EQ(SPI_ReadArray(link, SpiMemory::READ, 0x10, 1, read), 0);
    EXPECT_EQ(read[2], 0xFF);
}

TEST_F(SpiMemoryTest, StatusRegisterLatchAndWriteProtectBits) {
    SpiMemory& chip = start("25LC640");
    EXPECT_EQ(statusRegister(), 0x00);
    command(SpiMemory::WREN);
    EXPECT_EQ(statusRegister(), SpiMemory::WEL);
    command(SpiMemory::WRDI);
    EXPECT_EQ(statusRegister(), 0x00);
    // WRSR without WEL does nothing; with it, the writable bits change and a write cycle runs.
    EXPECT_EQ(SPI_Write(link, 2, Bytes{SpiMemory::WRSR, 0x8C}), 1);
    EXPECT_EQ(statusRegister(), 0x00);
    command(SpiMemory::WREN);
    EXPECT_EQ(SPI_Write(link, 2, Bytes{SpiMemory::WRSR, 0xFF}), 1);
    EXPECT_EQ(statusRegister(), 0x8C | SpiMemory::WIP);
    waitUs(chip.type().writeUs);
    EXPECT_EQ(statusRegister(), 0x8C);
}

TEST_F(SpiMemoryTest, PageWriteWrapsInsideItsPageAndBusyAnswersOnlyStatus) {
    SpiMemory& chip = start("25LC640"); // 32-byte pages
    Bytes data(40);
    std::iota(data.begin(), data.end(), 0x40);
    Bytes page{SpiMemory::WRITE, 0x01, 0x10}; // address 0x0110, offset 16 of page 0x0100
    page.insert(page.end(), data.begin(), data.end());
    Bytes answer;
    EXPECT_EQ(SPI_WriteArrayOC(link, SpiMemory::WREN, page[0], page[1],
                               static_cast<std::uint16_t>(page.size() - 2),
                               Bytes(page.begin() + 2, page.end()), answer)
                  .status,
              Status::SpiTransmissionComplete);
    // 40 bytes from offset 16: the last 32 survive, bytes 8..39 at offsets 24..31, 0..23.
    for (std::uint32_t i = 8; i < 40; ++i)
        EXPECT_EQ(chip.contents()[0x100 + (16 + i) % 32], data[i]) << i;
    EXPECT_EQ(chip.contents()[0x120], 0xFF);
    // Busy: a read is ignored (MISO high), the status shows WIP and WEL is gone.
    Bytes read;
    EXPECT_EQ(SPI_ReadArrayDB(link, SpiMemory::READ, 0x01, 0x18, 2, 4, read), 9);
    EXPECT_EQ(read, Bytes(4, 0xFF));
    EXPECT_EQ(statusRegister(), SpiMemory::WIP);
    waitUs(chip.type().writeUs);
    EXPECT_EQ(statusRegister(), 0x00);
    EXPECT_EQ(SPI_ReadArrayDB(link, SpiMemory::READ, 0x01, 0x18, 2, 4, read), 9);
    EXPECT_EQ(read, (Bytes{data[8], data[9], data[10], data[11]}));
}

TEST_F(SpiMemoryTest, WritesAndErasesNeedTheLatch) {
    SpiMemory& chip = start("25LC1024");
    EXPECT_EQ(SPI_Write(link, 5, Bytes{SpiMemory::WRITE, 0x01, 0x00, 0x00, 0x12}), 1);
    EXPECT_EQ(chip.contents()[0x10000], 0xFF);
    command(SpiMemory::WREN);
    EXPECT_EQ(SPI_Write(link, 5, Bytes{SpiMemory::WRITE, 0x01, 0x00, 0x00, 0x12}), 1);
    EXPECT_EQ(chip.contents()[0x10000], 0x12);
    waitUs(chip.type().writeUs);
    Bytes read;
    EXPECT_EQ(SPI_ReadArrayTB(link, SpiMemory::READ, 0x010000, 3, 2, read), 0);
    EXPECT_EQ(read, (Bytes{0x12, 0xFF}));
    // Bulk erase: nothing without WEL, everything erased with it, busy for the erase time.
    command(SpiMemory::BE);
    EXPECT_EQ(chip.contents()[0x10000], 0x12);
    command(SpiMemory::WREN);
    // At 1 MHz, the erase starts as BE's one byte has passed, 8 us after its frame went out; the
    // status register comes in the second byte of its read, 16 us after that frame went out.
    const std::uint64_t erase = clock.nowUs() + 8;
    command(SpiMemory::BE);
    EXPECT_EQ(chip.contents()[0x10000], 0xFF);
    EXPECT_EQ(statusRegister(), SpiMemory::WIP);
    waitUs(erase + chip.type().eraseUs - 1 - 16 - clock.nowUs());
    EXPECT_EQ(statusRegister(), SpiMemory::WIP);
    waitUs(erase + chip.type().eraseUs - 16 - clock.nowUs());
    EXPECT_EQ(statusRegister(), 0x00);
}

TEST_F(SpiMemoryTest, FlashProgramsOnlyClearBitsAndErasesBySectorOrWhole) {
    SpiMemory& chip = start("M25P80");
    auto program = [&](std::uint32_t address, std::uint8_t value) {
        command(SpiMemory::WREN);
        EXPECT_EQ(SPI_Write(link, 5,
                            Bytes{SpiMemory::WRITE, static_cast<std::uint8_t>(address >> 16),
                                  static_cast<std::uint8_t>(address >> 8),
                                  static_cast<std::uint8_t>(address), value}),
                  1);
        waitUs(chip.type().writeUs);
    };
    program(0x020001, 0xF0);
    program(0x020001, 0x3C);
    EXPECT_EQ(chip.contents()[0x020001], 0x30);
    program(0x030000, 0x00);
    command(SpiMemory::WREN);
    EXPECT_EQ(SPI_Write(link, 4, Bytes{SpiMemory::SE, 0x02, 0x80, 0x00}), 1);
    EXPECT_EQ(chip.contents()[0x020001], 0xFF);
    EXPECT_EQ(chip.contents()[0x030000], 0x00); // another sector
    waitUs(chip.type().sectorEraseUs);
    command(SpiMemory::WREN);
    command(SpiMemory::BE);
    EXPECT_EQ(chip.contents()[0x030000], 0xFF);
}

TEST_F(SpiMemoryTest, EepromHasNoSectorEraseAndSmallOnesNoBulkErase) {
    SpiMemory& chip = start("25LC640");
    chip.contents()[0x20] = 0x00;
    command(SpiMemory::WREN);
    command(SpiMemory::BE);
    EXPECT_EQ(chip.contents()[0x20], 0x00);
    EXPECT_EQ(statusRegister(), SpiMemory::WEL); // ignored: the latch stays
    EXPECT_EQ(SPI_Write(link, 3, Bytes{SpiMemory::SE, 0x00, 0x20}), 1);
    EXPECT_EQ(chip.contents()[0x20], 0x00);
}

} // namespace

TEST_F(SpiMemoryTest, HoldsNoBytesUntilItsFirstWriteAndGivesThemBackOnBulkErase) {
    SpiMemory& chip = start("M25P128");
    auto readAt = [this](std::uint8_t low) {
        Bytes reply;
        const Bytes read{SpiMemory::READ, 0x00, 0x00, low, 0xFF};
        EXPECT_EQ(adapterQuery(link, Frame::spiExchange(5, read), 5, 5, reply),
                  AdapterAnswer::Complete);
        return reply.size() == 5 ? reply[4] : std::uint8_t{0};
    };
    // Erased and without bytes of its own, also after a read.
    EXPECT_FALSE(chip.holdsBytes());
    EXPECT_EQ(readAt(0x10), 0xFF);
    EXPECT_FALSE(chip.holdsBytes());
    // The first page program makes them.
    command(SpiMemory::WREN);
    EXPECT_EQ(SPI_Write(link, 5, Bytes{SpiMemory::WRITE, 0x00, 0x00, 0x10, 0x5A}), 1);
    waitUs(2000);
    EXPECT_TRUE(chip.holdsBytes());
    EXPECT_EQ(readAt(0x10), 0x5A);
    // A bulk erase gives them back; the memory reads erased again.
    command(SpiMemory::WREN);
    command(SpiMemory::BE);
    EXPECT_FALSE(chip.holdsBytes());
    waitUs(200'000'000);
    EXPECT_EQ(readAt(0x10), 0xFF);
}
