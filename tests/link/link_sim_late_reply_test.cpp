// A reply is taken only for the frame it answers, whenever the adapter sends it: after any failed
// transfer the link empties the IN endpoint before each frame and confirms the reply it takes,
// until an exchange is confirmed clean; a reply longer than asked is not taken. On the I2C and on
// the SPI path, on virtual time: the adapter sends a reply a given time after its OUT and takes
// no OUT before it has sent it. The usual path stays one OUT and one IN, and a babbling adapter
// cannot hold the link.

#include "support/LateReplyCases.h"
#include "support/LinkCommandsFixture.h"
#include "support/RecordingKit.h"

#include "emulator/RegisterChip.h"
#include "emulator/SpiMemory.h"
#include "link/I2cRoutines.h"
#include "link/SpiRoutines.h"
#include "link/Transaction.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>

namespace {

class LinkLateReply : public LinkCommandsFixture {};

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
        UsbSide side = {};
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
        // The adapter's own time between taking a frame and starting it, which the margin of the
        // confirming wait covers.
        {"I2C register read at 15.7 kHz, 30 ms of the adapter's own a frame",
         {0x01, 0x90, 255, 255},
         [this](int n) { return registerCommand(n); },
         {.firmwareUs = 30'000}},
    };
    for (const auto& [path, clockFrame, command, side] : paths)
        for (const LateReplyCase& c : lateReplyCases()) {
            kit.setUsbSide(a, side);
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

// The adapter's USB side as devices build it. Its controller takes OUT packets into spare
// buffers while the firmware still runs an earlier frame, so after a reply later than the read's
// time-out the frames sent next wait in the adapter and run one after the other: the reply after
// an earlier one is the next waiting frame's, a block's bus time later. At 15.7 kHz, with one
// and two spare buffers: a register read answered late, then a block of 256, a block of 128 and
// register reads, each sent at once. Every command fails or shows the chip's data, and the link
// recovers by itself: the last three succeed.
TEST_F(LinkLateReply, FramesWaitingInTheAdaptersControllerAreNeverTakenForAnother) {
    const Bytes slowest{0x01, 0x90, 255, 255};
    // The n-th command after the late read (from 1).
    const auto command = [this](int n) {
        if (n == 1)
            return blockCommand(1, 256 - 16);
        if (n == 2)
            return blockCommand(2, 128);
        return registerCommand(n);
    };
    for (const std::uint32_t spare : {1u, 2u})
        for (const std::uint32_t lateMs : {4500u, 9000u, 11000u}) {
            SCOPED_TRACE(::testing::Message() << spare << " spare buffers, " << lateMs
                                              << " ms after the read's time-out");
            kit.setUsbSide(a, {.spareOutBuffers = spare});
            ASSERT_TRUE(sendFrame(link, slowest));
            kit.delayReply(a, TransferTimeoutMs + lateMs);
            EXPECT_EQ(registerCommand(0), "failed");
            Items outcomes;
            for (int n = 1; n <= 7; ++n)
                outcomes.push_back(command(n));
            const auto firstOk = std::find(outcomes.begin(), outcomes.end(), "ok");
            EXPECT_EQ(std::count(outcomes.begin(), firstOk, "failed"), firstOk - outcomes.begin())
                << ::testing::PrintToString(outcomes);
            EXPECT_EQ(Items(firstOk, outcomes.end()), Items(outcomes.end() - firstOk, "ok"))
                << ::testing::PrintToString(outcomes);
            EXPECT_LE(firstOk - outcomes.begin(), 4) << ::testing::PrintToString(outcomes);
            clock.sleepMs(30000);
            host.messages.clear();
        }
}

// The adapter gathers a frame by the packet count in its byte 0. An OUT that moved only the first
// packet of a two-packet write (106 bytes: 101 registers from 0) leaves that packet in the adapter;
// the link sends the frame's rest before the next frame, so the adapter runs the write whole and
// then the read, never a frame of the two; the write failed and says so, the reads after it show
// the chip's registers. Also with the rest cut again (its own OUT short), and the next frame
// waiting until it has gone.
TEST_F(LinkLateReply, AFrameOnceBegunIsFinishedFirst) {
    Bytes write{0x02, 0x00, 0x00, 0x65, 0x40, 0x00};
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(0xA0 ^ i));
    ASSERT_EQ(write.size(), 106u);
    const struct {
        const char* name;
        int cutsOfTheRest;
    } cases[] = {{"rest sent with the next command", 0}, {"rest cut once more", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.adapter(a).recordFrames(true);
        kit.injectFault(a, Fault::ShortOut);
        EXPECT_EQ(link.BulkWrite(106, write.data()), 64u);
        Items outcomes;
        for (int cut = 0; cut < c.cutsOfTheRest; ++cut) {
            kit.injectFault(a, Fault::ShortOut);
            outcomes.push_back(registerCommand(0));
        }
        for (int n = 1; n <= 3; ++n)
            outcomes.push_back(registerCommand(n));
        // The write's status reply comes when the write has run: the first read after the rest
        // went either meets it or has it confirmed away.
        const Items after(outcomes.begin() + c.cutsOfTheRest, outcomes.end());
        EXPECT_EQ(Items(outcomes.begin(), outcomes.begin() + c.cutsOfTheRest),
                  Items(static_cast<std::size_t>(c.cutsOfTheRest), "failed"));
        EXPECT_THAT(after, ::testing::AnyOf(Items{"failed", "ok", "ok"}, Items{"ok", "ok", "ok"}))
            << ::testing::PrintToString(outcomes);
        const std::vector<Bytes>& run = kit.adapter(a).framesRun();
        ASSERT_FALSE(run.empty());
        EXPECT_EQ(run.front(), write) << "the adapter ran a frame of two commands' bytes";
        for (std::size_t i = 1; i < run.size(); ++i)
            EXPECT_TRUE(run[i].size() == 9u || run[i] == (Bytes{0x01, 0xF0}))
                << "frame " << i << " is neither a register read nor the link's 0xF0";
        for (int r = 0; r < 100; ++r)
            ASSERT_EQ(chip->reg(static_cast<std::uint8_t>(r)), 0xA0 ^ r) << "register " << r;
        kit.adapter(a).recordFrames(false);
        for (int r = 0; r < 256; ++r)
            chip->setReg(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(0x80 + r * 3));
        host.messages.clear();
    }
}

// An adapter that ends each reply of whole packets with a zero-length packet: a read whose buffer
// the reply fills ends without it, and the next read meets it first. After a read of 63 registers
// (a reply of 64 bytes) every register read shows its own register; so does every SPI read after
// a 256-byte block. A zero-length packet in place of a reply (the reply lost) fails the read and
// marks the adapter; the next command empties the endpoint first and shows its own data.
TEST_F(LinkLateReply, AZeroLengthPacketIsNoReply) {
    kit.setUsbSide(a, {.zeroLengthPackets = true});
    EXPECT_EQ(blockCommand(0, 63), "ok");
    Items outcomes;
    for (int n = 0; n < 6; ++n)
        outcomes.push_back(registerCommand(n));
    EXPECT_EQ(outcomes, Items(6, "ok"));
    EXPECT_EQ(memoryBlockCommand(0), "ok");
    outcomes.clear();
    for (int n = 0; n < 3; ++n)
        outcomes.push_back(memoryCommand(n));
    EXPECT_EQ(outcomes, Items(3, "ok"));

    kit.injectFault(a, Fault::EmptyIn);
    EXPECT_EQ(registerCommand(0), "failed");
    EXPECT_TRUE(link.isMarked(kit.handleOf(a)));
    EXPECT_EQ(link.lastError(), LinkError::Transfer);
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_FALSE(link.isMarked(kit.handleOf(a)));
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.messages);
}

// While the link knows no clock it assumes the slowest: a link that has seen neither a bit-rate
// frame nor a status answer, with the adapter already at 15.7 kHz (set before the link came), takes
// no block of 256 for another after a late reply.
TEST_F(LinkLateReply, WithNoClockKnownTheSlowestIsAssumed) {
    link.Stop();
    TestLinkHost freshHost;
    AdapterLink fresh(kit, freshHost);
    ASSERT_TRUE(fresh.Initialize());
    ASSERT_EQ(fresh.chooseActive(1), AdapterLink::Choice::Found);
    used = &fresh;
    Bytes slowest{0x01, 0x90, 255, 255};
    std::uint32_t moved = 0;
    ASSERT_EQ(kit.transferBulk(kit.handleOf(a), 0x02, false, slowest.data(), 4, moved, 4000),
              KitSuccess);
    ASSERT_EQ(kit.adapter(a).firmware().sclHigh(), 255);
    for (const LateReplyCase& c : lateReplyCases()) {
        SCOPED_TRACE(c.name);
        kit.delayReply(a, TransferTimeoutMs + c.lateMs);
        EXPECT_EQ(blockCommand(0, 256), "failed");
        clock.sleepMs(c.boxMs);
        int n = 0;
        EXPECT_EQ(commandOutcomes([&] { return blockCommand(++n, 256); }), expectedOutcomes(c));
    }
    fresh.Stop();
}

// The clock the link learns sets how long a reply is confirmed: at 400 kHz and 4 MHz the command
// after a failed read is confirmed in a bus time of a few milliseconds and the 50 ms margin, not
// in the bus time at the slowest clock. Each way the link learns a clock, after it learned the
// slowest the other way: the frame that sets it, and the answer that tells it (the adapter set
// behind the link's back). At 15.7 kHz the block of 256 keeps the bus busy 149 ms, at 125 kHz the
// SPI read of 1024 bytes 66 ms; at the fast clocks 6 ms and 2 ms.
TEST_F(LinkLateReply, TheClockLearnedSetsTheConfirmingWait) {
    const auto behindTheLink = [this](Bytes frame) {
        std::uint32_t moved = 0;
        ASSERT_EQ(kit.transferBulk(kit.handleOf(a), 0x02, false, frame.data(),
                                   static_cast<std::uint32_t>(frame.size()), moved, 4000),
                  KitSuccess);
    };
    const auto ask = [this](std::uint8_t command, std::uint32_t length) {
        std::vector<std::uint8_t> answer;
        ASSERT_EQ(adapterQuery(link, Frame::command(command), length, 1, answer),
                  AdapterAnswer::Complete);
    };
    Bytes spiRead{0x01, 0x62, 0x00, 0x03, 0x04, 0x00, SpiMemory::READ, 0x00, 0x00};
    const struct {
        const char* name;
        std::function<void()> learn; // the slow clock, then the fast one
        bool spi;
    } ways[] = {
        {"0x90 frame",
         [&] {
             behindTheLink({0x01, 0x90, 255, 255});
             ask(0xF7, 5);
             ASSERT_TRUE(sendFrame(link, Bytes{0x01, 0x90, 10, 10}));
         },
         false},
        {"0xF7 answer",
         [&] {
             ASSERT_TRUE(sendFrame(link, Bytes{0x01, 0x90, 255, 255}));
             behindTheLink({0x01, 0x90, 10, 10});
             ask(0xF7, 5);
         },
         false},
        {"0x64 frame",
         [&] {
             behindTheLink({0x01, 0x64, 0x03});
             ask(0x66, 1);
             ASSERT_TRUE(sendFrame(link, Bytes{0x01, 0x64, 0x00}));
         },
         true},
        {"0x66 answer",
         [&] {
             ASSERT_TRUE(sendFrame(link, Bytes{0x01, 0x64, 0x03}));
             behindTheLink({0x01, 0x64, 0x00});
             ask(0x66, 1);
         },
         true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.learn();
        kit.injectFault(a, Fault::LateReply);
        std::vector<std::uint8_t> reply;
        if (way.spi) {
            EXPECT_EQ(readMemory(0), Bytes{});
        } else {
            EXPECT_EQ(registerCommand(0), "failed");
        }
        const std::uint64_t before = clock.nowUs();
        if (way.spi) {
            EXPECT_EQ(query(link, spiRead, 1024, reply), 1024u);
        } else {
            EXPECT_EQ(blockCommand(0, 256), "ok");
        }
        // The emptying read of 50 ms, the exchange, the confirming wait of its bus time and 50 ms.
        EXPECT_LT(clock.nowUs() - before, 130'000u);
        EXPECT_FALSE(link.isMarked(kit.handleOf(a)));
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
// its bytes are taken, and the adapter is marked: before the next frame the link empties the
// endpoint and has its own 0xF0 answered and confirmed. The adapter status (five bytes) asked with
// four; an SPI exchange of 66 bytes asked with 65 (the excess in the last packet).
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
        EXPECT_EQ(transfers(), (Items{"IN failed", "OUT", "IN", "IN failed", "OUT", "IN"}));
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
        return status == Stall  ? "STALL"
               : status == Gone ? "NO_DEVICE"
                                : RecordingKit::statusText(status);
    }
    static constexpr KitStatus TimedOut = 1; // RecordingKit's time-out
    static constexpr KitStatus Stall = 9;
    static constexpr KitStatus Gone = 4;
};

// While the adapter is marked, only a read that ends with nothing by its time-out says nothing
// more is coming. A read that fails otherwise (a stall, the adapter unplugged) fails the command,
// and the adapter stays marked: when it empties the endpoint before the link's own 0xF0, when it
// waits for that frame's answer and when it confirms the answer (the command's frame is not
// sent), and when it confirms a reply read while the adapter is marked (the reply is not taken).
TEST(LinkConfirm, AFailingConfirmingReadIsNotNothingCame) {
    using Kit = ScriptedReadsKit;
    const Bytes frame{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05};
    const Bytes answer{0x19, 0x00};
    const struct {
        const char* name;
        std::vector<Kit::Read> reads; // after the failed read that marks the adapter
        bool read;                    // a read alone, no frame before it
        std::string message;
    } cases[] = {
        {"stall while emptying", {{Kit::Stall, {}}}, false, "error 0x9 (STALL)"},
        {"stall while waiting for the answer to 0xF0",
         {{Kit::TimedOut, {}}, {Kit::Stall, {}}},
         false,
         "error 0x9 (STALL)"},
        {"stall while confirming the answer to 0xF0",
         {{Kit::TimedOut, {}}, {KitSuccess, answer}, {Kit::Stall, {}}},
         false,
         "error 0x9 (STALL)"},
        {"unplugged while emptying", {{Kit::Gone, {}}}, false, "error 0x4 (NO_DEVICE)"},
        {"unplugged while confirming the answer to 0xF0",
         {{Kit::TimedOut, {}}, {KitSuccess, answer}, {Kit::Gone, {}}},
         false,
         "error 0x4 (NO_DEVICE)"},
        {"stall while confirming a read alone",
         {{KitSuccess, {0x00, 0x42}}, {Kit::Stall, {}}},
         true,
         "error 0x9 (STALL)"},
        {"unplugged while confirming a read alone",
         {{KitSuccess, {0x00, 0x42}}, {Kit::Gone, {}}},
         true,
         "error 0x4 (NO_DEVICE)"},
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
        if (c.read) {
            EXPECT_EQ(link.BulkRead(2, reply), 0u);
            EXPECT_EQ(reply[0] | reply[1], 0) << "bytes of an unconfirmed reply were handed on";
        } else {
            EXPECT_EQ(link.BulkWrite(9, frame.data()), 0u);
            EXPECT_EQ(std::count(kit.sent.begin(), kit.sent.end(), frame), 0)
                << "the frame went to an adapter not in step";
        }
        EXPECT_EQ(host.messages, Items{"WDU_Transfer() failed: " + c.message});
        EXPECT_EQ(link.lastError(), LinkError::Transfer);
        EXPECT_TRUE(link.isMarked(1));
    }
}

// Each frame is one OUT and one IN. After a failed IN, the next frame is preceded by the reads that
// empty the endpoint (the late reply, then a short read that finds nothing) and the link's own
// 0xF0, its answer and one short read that confirms it; then the usual path again.
TEST_F(LinkLateReply, TheUsualPathIsOneOutAndOneIn) {
    for (int i = 0; i < 3; ++i)
        readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN", "OUT", "IN", "OUT", "IN"}));

    kit.injectFault(a, Fault::LateReply);
    readRegister(5);
    EXPECT_EQ(transfers(), (Items{"OUT", "IN failed"}));
    const std::uint64_t before = clock.nowUs();
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_EQ(transfers(), (Items{"IN", "IN failed", "OUT", "IN", "IN failed", "OUT", "IN"}));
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
    Bytes babble{0x00, 0x01};
    bool answers = true; // it answers 0xF0
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        if (read && babbling) {
            // Just before the time-out ends; a time-out of 0 would be a wait for ever.
            EXPECT_GT(timeoutMs, 0u) << "a read handed a time-out of 0";
            clock_.sleepMs(timeoutMs > 0 ? timeoutMs - 1 : 0);
            replies.push_back(babble);
        }
        const KitStatus status =
            RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
        if (!read && !answers && sent.back() == Bytes{0x01, 0xF0})
            replies.pop_front();
        return status;
    }

private:
    Clock& clock_;
};

// An adapter that keeps sending holds no command longer than the reads that bring it in step:
// 16 emptying reads of 50 ms, the 4 s wait for the answer to the link's 0xF0 and 15 reads of the
// confirming wait (50 ms: no frame with bus time is unanswered) for the answer, then 16
// confirming reads of 50 ms. Nothing it sends is ever confirmed: the command fails, its frame
// never goes. It babbles answer-shaped bytes (its answer taken, then refused by the bytes after
// it), or bytes that are never an answer (and no answer comes).
TEST(LinkFlush, ABabblingAdapterCannotHoldTheLink) {
    const struct {
        const char* name;
        Bytes babble;
        bool answers;
        std::uint64_t boundMs;
    } cases[] = {
        {"the answer, then babble", {0x00, 0x01}, true, 16 * 50 + 4000 + 16 * 50},
        {"babble and no answer", {0x07, 0x08, 0x09}, false, 16 * 50 + 4000 + 15 * 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        BabblingKit kit(clock);
        SilentHost host;
        AdapterLink link(kit, host);
        link.Initialize();
        link.chooseActive(1);
        kit.babble = c.babble;
        kit.answers = c.answers;
        kit.babbling = true;
        const Bytes frame{0x01, 0xF7};
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t before = clock.nowUs();
            EXPECT_EQ(link.BulkWrite(2, frame.data()), 0u);
            EXPECT_LE(clock.nowUs() - before, c.boundMs * 1000) << "the reads held the command";
            EXPECT_EQ(link.lastError(), LinkError::EarlierReply);
        }
        EXPECT_EQ(kit.sent, (std::vector<Bytes>(3, Bytes{0x01, 0xF0})));
    }
}

} // namespace
