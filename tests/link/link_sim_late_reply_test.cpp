// A reply is taken only for the frame it answers: after an IN that failed, what the adapter still
// sends is read and thrown away before the next frame goes out, on the I2C and on the SPI path;
// the usual path stays one OUT and one IN, and a babbling adapter cannot hold the link.

#include "support/LinkSimFixture.h"
#include "support/RecordingKit.h"

#include "emulator/RegisterChip.h"
#include "emulator/SpiMemory.h"
#include "link/I2cRoutines.h"
#include "link/SpiRoutines.h"

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Items = std::vector<std::string>;

class LinkLateReply : public LinkSimFixture {
protected:
    int a = -1;
    SpiMemory* memory = nullptr;

    void SetUp() override {
        a = kit.addAdapter({.productId = 0x2000, .serial = "A1000001"});
        auto& chip = kit.adapter(a).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        chip.setReg(5, 0xAA);
        chip.setReg(6, 0xBB);
        memory = &kit.adapter(a).firmware().spi().add(
            std::make_unique<SpiMemory>(*findSpiMemoryType("25LC080"), clock));
        for (std::size_t i = 0; i < memory->contents().size(); ++i)
            memory->contents()[i] = static_cast<std::uint8_t>(i * 7 + 3);
        window.start();
        settle();
        host.messages.clear();
        kit.frameLog().clear();
    }
    std::pair<TAdapterStatus, std::uint8_t> readRegister(std::uint8_t reg) {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadByte(link, 0x40, reg, buffer);
        return {status, buffer.size() > 1 ? buffer[1] : 0};
    }
    // 16 bytes of the SPI memory from `address`; empty when the read failed.
    Bytes readMemory(std::uint16_t address) {
        Bytes bytes;
        if (SPI_ReadArrayDB(link, SpiMemory::READ, static_cast<std::uint8_t>(address >> 8),
                            static_cast<std::uint8_t>(address), 2, 16, bytes) == 0)
            return {};
        return bytes;
    }
    Bytes memoryAt(std::size_t address) const {
        return Bytes(memory->contents().begin() + static_cast<std::ptrdiff_t>(address),
                     memory->contents().begin() + static_cast<std::ptrdiff_t>(address + 16));
    }
    // The transfers logged since the last call: "OUT", "IN", "IN failed".
    Items transfers() {
        Items lines;
        for (const FrameRecord& r : kit.frameLog().records())
            lines.push_back(r.direction == TransferDirection::Out ? "OUT"
                            : r.status == KitSuccess              ? "IN"
                                                                  : "IN failed");
        kit.frameLog().clear();
        return lines;
    }
};

const Items oneFrame{"OUT", "IN"};

TEST_F(LinkLateReply, AReplyAnswersOnlyItsOwnFrame) {
    struct Case {
        const char* name;
        Fault fault;
        std::string message;
    };
    const std::vector<Case> cases{
        {"reply after the time-out", Fault::LateReply,
         "WDU_Transfer() failed: error 0x20000015 (Time-out)"},
        {"stalled IN", Fault::StallIn,
         "WDU_Transfer() failed: error 0x20000101 (Request not supported)"},
        {"no reply at all", Fault::NoAnswer, "WDU_Transfer() failed: error 0x20000015 (Time-out)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // I2C: the late reply of register 5 is not register 6's.
        kit.injectFault(a, c.fault);
        EXPECT_EQ(readRegister(5).first, 255);
        EXPECT_EQ(readRegister(6), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xBB}));
        EXPECT_EQ(readRegister(5), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xAA}));
        // SPI: replies without a status byte, the same rule.
        kit.injectFault(a, c.fault);
        EXPECT_TRUE(readMemory(0x100).empty());
        EXPECT_EQ(readMemory(0x200), memoryAt(0x200));
        EXPECT_EQ(readMemory(0x100), memoryAt(0x100));
        EXPECT_EQ(host.messages, (Items{c.message, c.message}));
        host.messages.clear();
    }
}

// Each frame is one OUT and one IN; only the frame after a failed IN is preceded by the reads
// that empty the endpoint: the late reply, then a short read that finds nothing.
TEST_F(LinkLateReply, TheUsualPathIsOneOutAndOneIn) {
    for (int i = 0; i < 3; ++i)
        readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN", "OUT", "IN", "OUT", "IN"}));

    kit.injectFault(a, Fault::LateReply);
    readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN failed"}));
    const std::uint64_t before = clock.nowUs();
    EXPECT_EQ(readRegister(6).second, 0xBB);
    EXPECT_EQ(transfers(), (Items{"IN", "IN failed", "OUT", "IN"}));
    // The short read waits its own time-out, not the transfers' 4000 ms.
    EXPECT_LT(clock.nowUs() - before, std::uint64_t{AdapterLink::FlushTimeoutMs + 10} * 1000);
    EXPECT_EQ(readMemory(0x10), memoryAt(0x10));
    EXPECT_EQ(transfers(), oneFrame);
}

// An adapter that keeps sending after a failure is read a bounded number of times, then the frame
// goes out.
TEST(LinkFlush, ABabblingAdapterCannotHoldTheLink) {
    RecordingLink recording;
    std::uint8_t reply[2] = {};
    EXPECT_EQ(recording.link.BulkRead(2, reply), 0u); // nothing queued: the IN fails
    for (int i = 0; i < AdapterLink::FlushReads + 5; ++i)
        recording.kit.replies.push_back({0x00, static_cast<std::uint8_t>(i)});
    const Bytes frame{0x01, 0xF0};
    EXPECT_EQ(recording.link.BulkWrite(2, frame.data()), 2u);
    EXPECT_EQ(recording.kit.replies.size(), 5u);
    EXPECT_EQ(recording.kit.sent, std::vector<Bytes>{frame});
    // The cost fell once: the next frame goes out at once.
    EXPECT_EQ(recording.link.BulkWrite(2, frame.data()), 2u);
    EXPECT_EQ(recording.kit.replies.size(), 5u);
}

} // namespace
