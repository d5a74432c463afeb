// A reply is taken only for the frame it answers, whenever the adapter sends it: after any failed
// transfer the link empties the IN endpoint before each frame and confirms the reply it takes,
// until an exchange is confirmed clean; a reply longer than asked is not taken. On the I2C and on
// the SPI path, on virtual time: the adapter sends a reply a given time after its OUT and takes
// no OUT before it has sent it. The usual path stays one OUT and one IN, and a babbling adapter
// cannot hold the link.

#include "support/LateReplyCases.h"
#include "support/LinkSimFixture.h"
#include "support/RecordingKit.h"

#include "emulator/RegisterChip.h"
#include "emulator/SpiMemory.h"
#include "link/I2cRoutines.h"
#include "link/SpiRoutines.h"
#include "link/Transaction.h"

#include <deque>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Items = std::vector<std::string>;

class LinkLateReply : public LinkSimFixture {
protected:
    int a = -1;
    SpiMemory* memory = nullptr;
    RegisterChip* chip = nullptr;

    void SetUp() override {
        a = kit.addAdapter({.productId = 0x2000, .serial = "A1000001"});
        chip = &kit.adapter(a).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        for (int r = 0; r < 256; ++r)
            chip->setReg(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(0x80 + r * 3));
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
    // The transfers logged since the last call: "OUT", "IN", "OUT failed", "IN failed".
    Items transfers() {
        Items lines;
        for (const FrameRecord& r : kit.frameLog().records())
            lines.push_back(std::string(r.direction == TransferDirection::Out ? "OUT" : "IN") +
                            (r.status == KitSuccess ? "" : " failed"));
        kit.frameLog().clear();
        return lines;
    }

    // One command of a path: "ok" when it succeeded with the chip's own data, "failed" when it
    // failed, anything else names what it wrongly showed as success.
    using Command = std::function<std::string(int)>;
    std::string registerCommand(int n) {
        const auto reg = static_cast<std::uint8_t>(5 + n);
        const auto [status, value] = readRegister(reg);
        if (status != 0)
            return "failed";
        if (value == chip->reg(reg))
            return "ok";
        std::ostringstream shown;
        shown << "register " << int(reg) << " shown as " << int(value) << " with success";
        return shown.str();
    }
    // A block of `count` registers from 16 * n: "ok", "failed" or what it showed with success.
    std::string blockCommand(int n, int count) {
        const auto first = static_cast<std::uint8_t>(16 * n);
        std::vector<std::uint8_t> buffer;
        if (I2CReadArray(link, 0x40, first, count, buffer).status != 0)
            return "failed";
        for (int i = 0; i < count; ++i)
            if (buffer[static_cast<std::size_t>(i) + 1] !=
                chip->reg(static_cast<std::uint8_t>(first + i)))
                return "block from " + std::to_string(first) + " shown with another frame's bytes";
        return "ok";
    }
    // 256 bytes of the SPI memory from 256 * n.
    std::string memoryBlockCommand(int n) {
        const auto address = static_cast<std::uint16_t>(0x100 * (n % 4)); // 1 KB
        Bytes bytes;
        if (SPI_ReadArrayDB(link, SpiMemory::READ, static_cast<std::uint8_t>(address >> 8), 0, 2,
                            256, bytes) == 0)
            return "failed";
        const auto from = memory->contents().begin() + address;
        return bytes == Bytes(from, from + 256) ? "ok"
                                                : "memory block at " + std::to_string(address) +
                                                      " shown with another frame's bytes";
    }
    std::string memoryCommand(int n) {
        const auto address = static_cast<std::uint16_t>(0x100 + 0x40 * n);
        const Bytes bytes = readMemory(address);
        if (bytes.empty())
            return "failed";
        if (bytes == memoryAt(address))
            return "ok";
        std::ostringstream shown;
        shown << "memory at " << address << " shown with another frame's bytes";
        return shown.str();
    }
};

// The cases of LateReplyCases.h on the I2C and on the SPI path: a read whose reply comes late,
// then commands at once or after 30 s over each box. Every command after the fault fails or shows
// the chip's data; the first that succeeds is the one the adapter's timing allows; every one
// after it succeeds.
// Also at the slowest clocks, where a frame's own reply comes long after the one read before it:
// blocks of 128 and 256 bytes at 15.7 kHz (80 and 150 ms on the bus), 256 bytes at 125 kHz.
TEST_F(LinkLateReply, ALateReplyIsNeverTakenForAnotherFrame) {
    const struct {
        const char* name;
        Bytes clock; // the frame that sets the bus clock first
        Command command;
    } paths[] = {
        {"I2C register read", {}, [this](int n) { return registerCommand(n); }},
        {"SPI memory read", {}, [this](int n) { return memoryCommand(n); }},
        {"I2C block of 128 at 15.7 kHz",
         {0x01, 0x90, 255, 255},
         [this](int n) { return blockCommand(n, 128); }},
        {"I2C block of 256 at 15.7 kHz",
         {0x01, 0x90, 255, 255},
         [this](int n) { return blockCommand(n, 256); }},
        {"SPI block of 256 at 125 kHz",
         {0x01, 0x64, 0x03},
         [this](int n) { return memoryBlockCommand(n); }},
    };
    for (const auto& [path, clockFrame, command] : paths)
        for (const LateReplyCase& c : lateReplyCases()) {
            if (!clockFrame.empty()) {
                ASSERT_TRUE(sendFrame(link, clockFrame));
            }
            SCOPED_TRACE(::testing::Message() << path << ", " << c.name);
            kit.delayReply(a, TransferTimeoutMs + c.lateMs);
            EXPECT_EQ(command(0), "failed");
            clock.sleepMs(c.boxMs); // the user over the box of the failure
            int n = 0;
            EXPECT_EQ(commandOutcomes([&] { return command(++n); }), expectedOutcomes(c));
            host.messages.clear();
        }
}

// An IN that fails, whatever the kind (its reply sent as the time-out ends, stalled with its reply
// kept, or lost): the next command empties the endpoint first and shows its own data, and so does
// every one after it.
TEST_F(LinkLateReply, AfterAFailedInEveryReadGetsItsOwnReply) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string message;
    };
    const std::string timeout = "WDU_Transfer() failed: error 0x20000015 (Time-out)";
    const std::vector<Case> cases{
        {"reply at the end of the time-out", [&] { kit.injectFault(a, Fault::LateReply); },
         timeout},
        {"stalled IN, the reply kept", [&] { kit.injectFault(a, Fault::StallIn); },
         "WDU_Transfer() failed: error 0x20000101 (Request not supported)"},
        {"no reply at all", [&] { kit.injectFault(a, Fault::NoAnswer); }, timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        EXPECT_EQ(registerCommand(0), "failed");
        EXPECT_EQ(registerCommand(1), "ok");
        EXPECT_EQ(registerCommand(2), "ok");
        c.fault();
        EXPECT_EQ(memoryCommand(0), "failed");
        EXPECT_EQ(memoryCommand(1), "ok");
        EXPECT_EQ(memoryCommand(2), "ok");
        EXPECT_EQ(host.messages, (Items{c.message, c.message}));
        host.messages.clear();
    }
}

// A reply longer than asked is another frame's: the read fails with the kit's message, none of
// its bytes are taken, and the adapter is marked: the next frame empties the endpoint first and
// has its reply confirmed. The adapter status (five bytes) asked with four; an SPI exchange of
// 66 bytes asked with 65 (the excess in the last packet).
TEST_F(LinkLateReply, AReplyLongerThanAskedIsNotTaken) {
    struct Case {
        const char* name;
        Bytes frame;
        std::uint32_t asked;
    };
    Bytes exchange66{0x01, 0x61, 0x00, 0x42, SpiMemory::READ, 0x00, 0x00};
    const Case cases[] = {
        {"adapter status", {0x01, 0xF7}, 4},
        {"SPI exchange of 66 bytes", exchange66, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> reply;
        EXPECT_EQ(query(link, c.frame, c.asked, reply), 0u);
        EXPECT_EQ(reply, Bytes(c.asked, 0));
        EXPECT_EQ(host.messages,
                  Items{"WDU_Transfer() failed: error 0x20000104 (More data than asked for)"});
        host.messages.clear();
        EXPECT_EQ(transfers(), (Items{"OUT", "IN failed"}));
        EXPECT_EQ(registerCommand(3), "ok");
        EXPECT_EQ(transfers(), (Items{"IN failed", "OUT", "IN", "IN failed"}));
        EXPECT_EQ(registerCommand(4), "ok");
        EXPECT_EQ(transfers(), (Items{"OUT", "IN"}));
    }
}

// After a late read of 16 registers whose reply came just after the next frame's emptying read,
// a write to a chip that is not there fails (the long reply is not its status), and the read
// after it shows its own register.
TEST_F(LinkLateReply, AWriteAfterALateLongReadTakesNoneOfIt) {
    kit.delayReply(a, TransferTimeoutMs + 60);
    std::vector<std::uint8_t> block;
    EXPECT_EQ(I2CReadArray(link, 0x40, 0x00, 16, block).status, 255);
    EXPECT_NE(I2CWriteByte(link, 0x7E, 0x00, 0x12), 0);
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_EQ(registerCommand(2), "ok");
}

// A reply refused as an earlier frame's says so, with its own error, and none of its bytes reach
// the caller's buffer: the register read's reply (status 0 and the register) is not there.
TEST_F(LinkLateReply, ARefusedReplySaysItBelongedToAnEarlierCommand) {
    kit.delayReply(a, TransferTimeoutMs + 60);
    EXPECT_EQ(registerCommand(0), "failed");
    host.messages.clear();
    const Bytes readRegister6{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x06};
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(query(link, readRegister6, 2, reply), 0u);
    EXPECT_EQ(reply, Bytes(2, 0));
    EXPECT_EQ(link.lastError(), LinkError::EarlierReply);
    EXPECT_EQ(host.messages, Items{"The adapter's reply belonged to an earlier command; this "
                                   "command was not completed."});
    EXPECT_EQ(registerCommand(2), "ok");
    EXPECT_EQ(link.lastError(), LinkError::None);
}

// An OUT that fails although the adapter took its frame marks the adapter as a failed IN does:
// the reply of that frame, sent at once or late, is not taken for the next one.
TEST_F(LinkLateReply, AFailedOutMarksTheAdapter) {
    const struct {
        const char* name;
        std::uint32_t replyAfterMs; // after the OUT; 0: when its frame has run
        Items outcomes;
    } cases[] = {
        {"answered at once", 0, {"ok", "ok"}},
        {"answered 60 ms after the OUT's time-out", TransferTimeoutMs + 60, {"failed", "ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.injectFault(a, Fault::TakenOutFails);
        if (c.replyAfterMs)
            kit.delayReply(a, c.replyAfterMs);
        EXPECT_EQ(registerCommand(0), "failed");
        EXPECT_TRUE(link.isMarked(kit.handleOf(a)));
        Items outcomes;
        for (int n = 1; n <= 2; ++n)
            outcomes.push_back(registerCommand(n));
        EXPECT_EQ(outcomes, c.outcomes);
        host.messages.clear();
    }
}

// The mark stays with its adapter while another one is chosen (the menu rebuild chooses every
// adapter in turn): the late reply of the first is not taken when it is chosen again.
TEST_F(LinkLateReply, TheMarkStaysWithItsAdapterWhileAnotherIsChosen) {
    const int b = kit.addAdapter({.productId = 0x2000, .serial = "B2000002"});
    settle();
    ASSERT_EQ(link.deviceCount(), 2u);
    link.chooseActive(1);
    kit.delayReply(a, TransferTimeoutMs + 60);
    EXPECT_EQ(registerCommand(0), "failed");
    link.chooseActive(2);
    std::vector<std::uint8_t> status;
    EXPECT_EQ(adapterQuery(link, Frame::command(Cmd::AdapterStatus), 5, 5, status),
              AdapterAnswer::Complete);
    EXPECT_FALSE(link.isMarked(kit.handleOf(b)));
    link.chooseActive(1);
    EXPECT_EQ(registerCommand(1), "failed");
    EXPECT_EQ(registerCommand(2), "ok");
}

// A kit whose reads give what a script says, for the failures the simulated adapter has no fault
// for at that point of an exchange.
class ScriptedReadsKit : public RecordingKit {
public:
    struct Read {
        KitStatus status;
        Bytes bytes;
    };
    std::deque<Read> reads;
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        if (!read || reads.empty())
            return RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
        const Read next = reads.front();
        reads.pop_front();
        moved = static_cast<std::uint32_t>(std::min<std::size_t>(length, next.bytes.size()));
        std::copy_n(next.bytes.begin(), moved, buffer);
        return next.status;
    }
    std::string statusText(KitStatus status) const override {
        return status == Stall ? "STALL" : RecordingKit::statusText(status);
    }
    static constexpr KitStatus TimedOut = 1; // RecordingKit's time-out
    static constexpr KitStatus Stall = 9;
};

// While the adapter is marked, only a read that ends with nothing by its time-out says nothing
// more is coming. A read that fails otherwise (here a stall) fails the command, and the adapter
// stays marked: when it empties the endpoint before a frame (the frame is not sent), and when it
// confirms a reply (the reply is not taken).
TEST(LinkConfirm, AFailingConfirmingReadIsNotNothingCame) {
    using Kit = ScriptedReadsKit;
    const Bytes frame{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05};
    const struct {
        const char* name;
        std::vector<Kit::Read> reads; // after the failed read that marks the adapter
        std::uint32_t sent, moved;
    } cases[] = {
        {"stall while emptying", {{Kit::Stall, {}}}, 0, 0},
        {"stall while confirming",
         {{Kit::TimedOut, {}}, {KitSuccess, {0x00, 0x42}}, {Kit::Stall, {}}},
         9,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kit kit;
        SilentHost host;
        AdapterLink link(kit, host);
        link.Initialize();
        link.chooseActive(1);
        std::uint8_t reply[2] = {};
        kit.reads.push_back({Kit::TimedOut, {}});
        EXPECT_EQ(link.BulkRead(2, reply), 0u);
        ASSERT_TRUE(link.isMarked(1));
        host.messages.clear();
        kit.reads.assign(c.reads.begin(), c.reads.end());
        EXPECT_EQ(link.BulkWrite(9, frame.data()), c.sent);
        if (c.sent) {
            EXPECT_EQ(link.BulkRead(2, reply), c.moved);
        }
        EXPECT_EQ(reply[0] | reply[1], 0) << "bytes of an unconfirmed reply were handed on";
        EXPECT_EQ(host.messages, Items{"WDU_Transfer() failed: error 0x9 (STALL)"});
        EXPECT_EQ(link.lastError(), LinkError::Transfer);
        EXPECT_TRUE(link.isMarked(1));
    }
}

// Each frame is one OUT and one IN. After a failed IN, each frame is preceded by the reads that
// empty the endpoint (the late reply, then a short read that finds nothing) and its reply is
// followed by one short read that confirms it; once confirmed, the usual path again.
TEST_F(LinkLateReply, TheUsualPathIsOneOutAndOneIn) {
    for (int i = 0; i < 3; ++i)
        readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN", "OUT", "IN", "OUT", "IN"}));

    kit.injectFault(a, Fault::LateReply);
    readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN failed"}));
    const std::uint64_t before = clock.nowUs();
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_EQ(transfers(), (Items{"IN", "IN failed", "OUT", "IN", "IN failed"}));
    // The short reads wait a small fraction of the transfers' 4000 ms.
    EXPECT_LT(clock.nowUs() - before, 250'000u) << "the short reads waited too long";
    EXPECT_EQ(readMemory(0x10), memoryAt(0x10));
    EXPECT_EQ(transfers(), (Items{"OUT", "IN"}));
}

// A kit whose adapter sends a reply just before every read's time-out ends: a babbling adapter
// at its slowest.
class BabblingKit : public RecordingKit {
public:
    explicit BabblingKit(Clock& clock) : clock_(clock) {}
    bool babbling = false;
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        if (read && babbling) {
            clock_.sleepMs(timeoutMs - 1);
            replies.push_back({0x00, 0x01});
        }
        return RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
    }

private:
    Clock& clock_;
};

// An adapter that keeps sending after a failure holds no frame longer than a second, and the
// frame goes out; its replies are never confirmed, so no read of it is taken.
TEST(LinkFlush, ABabblingAdapterCannotHoldTheLink) {
    VirtualClock clock;
    BabblingKit kit(clock);
    SilentHost host;
    AdapterLink link(kit, host);
    link.Initialize();
    link.chooseActive(1);
    std::uint8_t reply[2] = {};
    EXPECT_EQ(link.BulkRead(2, reply), 0u); // nothing queued: the IN fails
    kit.babbling = true;
    const Bytes frame{0x01, 0xF0};
    for (int i = 0; i < 3; ++i) {
        std::uint64_t before = clock.nowUs();
        EXPECT_EQ(link.BulkWrite(2, frame.data()), 2u);
        EXPECT_LE(clock.nowUs() - before, 1'000'000u) << "the emptying reads held the frame";
        // Its own reply comes just before the read's time-out; the reads after it, one second.
        before = clock.nowUs();
        EXPECT_EQ(link.BulkRead(2, reply), 0u);
        EXPECT_LE(clock.nowUs() - before, (TransferTimeoutMs + 1000) * 1000u)
            << "the reads after the reply held the link";
    }
    EXPECT_EQ(kit.sent, (std::vector<Bytes>(3, frame)));
}

} // namespace
