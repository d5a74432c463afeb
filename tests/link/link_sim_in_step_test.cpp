// The link is in step with an adapter from its first exchange, whatever the adapter's USB side
// does: two replies running on into one read, a program started again while a reply of the one
// before is still in the adapter, a frame begun when the program ends, a frame the adapter threw
// away after a transaction error, a reply sent in pieces. No reply is ever shown as another's with
// success, and the adapter never runs a frame of two commands' bytes. On the simulated kit, on
// virtual time.

#include "support/FramesRun.h"
#include "support/LateReplyCases.h"
#include "support/LinkCommandsFixture.h"
#include "support/RecordingKit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>

namespace {

class LinkInStep : public LinkCommandsFixture {
protected:
    const Bytes slowest{0x01, 0x90, 255, 255}; // 15.7 kHz
    const Bytes fast{0x01, 0x90, 10, 10};      // 400 kHz

    // A read of `count` registers of a chip that is not there (address 0x7E): "ok" when its own
    // reply (status 1, the address not acknowledged) came, "failed" when it failed, else what it
    // wrongly showed.
    std::string absentChipCommand(int count) {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadArray(*used, 0x7E, 0, count, buffer).status;
        if (status == 1)
            return "ok";
        if (status == 255)
            return "failed";
        return "absent chip shown with status " + std::to_string(status);
    }
    // The adapter's status reply, all 0 when none came.
    Bytes statusQuery() {
        std::vector<std::uint8_t> reply;
        query(*used, Frame::command(Cmd::AdapterStatus), 5, reply);
        return reply;
    }
    // The time-out of the read that confirms the link's own frame in the exchange that brought
    // the adapter in step last (the first read after the one that took 0xF0's answer).
    std::uint32_t confirmingWaitMs() {
        const std::vector<FrameRecord>& records = kit.frameLog().records();
        std::uint32_t wait = 0;
        for (std::size_t i = 0; i + 2 < records.size(); ++i)
            if (records[i].direction == TransferDirection::Out &&
                records[i].bytes == Bytes{0x01, 0xF0})
                for (std::size_t j = i + 1; j + 1 < records.size(); ++j)
                    if (records[j].direction == TransferDirection::In &&
                        !records[j].bytes.empty()) {
                        wait = records[j + 1].timeoutMs;
                        break;
                    }
        return wait;
    }
};

// A bulk IN ends only on a short packet or a full buffer. A late reply of whole packets, from an
// adapter that sends no zero-length packet, runs on into the next read: a read of 63 registers
// (reply 64 bytes) answered 100 ms after its time-out, then at once a read of 64 (or 127, then
// 128) registers of a chip that is not there, whose own reply is the one status byte: one IN
// could take the late reply and that byte, as many bytes as asked, status 0. The command fails;
// the next one gets its own reply. At 100 kHz.
TEST_F(LinkInStep, TwoRepliesInOneReadAreNeverTakenForOne) {
    for (const int late : {63, 127}) {
        SCOPED_TRACE(::testing::Message() << "late reply of " << late + 1 << " bytes");
        kit.delayReply(a, TransferTimeoutMs + 100);
        Items outcomes{blockCommand(0, late), absentChipCommand(late + 1), absentChipCommand(4),
                       registerCommand(1)};
        EXPECT_EQ(outcomes, (Items{"failed", "failed", "ok", "ok"}));
        EXPECT_EQ(host.messages.back(), AdapterLink::EarlierReplyMessage);
        host.messages.clear();
    }
}

// The adapter outlives the program, and the mark lives in the program: a reply still on its way
// when the program ends (it quits, or is killed between an OUT and its IN) is in the adapter when
// the next run starts, and so it is when the adapter comes back under a new handle without its
// firmware restarting. The first exchange with an adapter that appears is brought in step: the
// status query of the next run never takes the four registers for the adapter's status (40 and
// 40 the dividers, 1 and 1 the supplies off, a spare 0). When the reply comes after the query's
// frame went, the query fails and says so; the one after it gets the status.
TEST_F(LinkInStep, TheFirstExchangeWithAnAdapterThatAppearsIsInStep) {
    const Bytes status{40, 40, 1, 1, 0};
    const Bytes read4{0x01, 0x40, 0x00, 0x01, 0x00, 0x04, 0x40, 0x41, 0x00};
    const Bytes write1{0x01, 0x00, 0x00, 0x02, 0x40, 0x05, 0x8F};
    const struct {
        const char* name;
        std::uint32_t lateMs; // after the read's time-out; 0: the program ends before it reads
        std::uint32_t awayMs; // from the end of the first run to the start of the next
        bool reenumerate;     // the same program sees the adapter come back instead
        Bytes firstStatus;    // the first status query after the start
        Bytes frame;          // the command whose reply is late
    } cases[] = {
        {"quit, the reply 60 ms late, started at once", 60, 0, false, Bytes(5, 0), read4},
        {"quit, the reply 60 ms late, started after 10 s", 60, 10000, false, status, read4},
        {"killed between an OUT and its IN, started at once", 0, 0, false, status, read4},
        {"the adapter back under a new handle, the reply 60 ms late", 60, 0, true, Bytes(5, 0),
         read4},
        // Its reply, the one status byte, is as short as an answer to 0xF0: taken for it, it is
        // refused when the true answer comes while it is confirmed, and nothing is learnt of it.
        {"quit, a write's reply 60 ms late, started at once", 60, 0, false, Bytes(5, 0), write1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Program> next;
        if (c.lateMs) {
            kit.delayReply(a, TransferTimeoutMs + c.lateMs);
            std::vector<std::uint8_t> reply;
            EXPECT_EQ(query(link, c.frame, 5, reply), 0u);
        } else {
            ASSERT_TRUE(sendFrame(link, c.frame));
        }
        clock.sleepMs(c.awayMs);
        if (c.reenumerate) {
            kit.reenumerate(a);
            kit.sync();
            ASSERT_EQ(link.chooseActive(1), AdapterLink::Choice::Found);
            ASSERT_EQ(link.activeDevice(), kit.handleOf(a));
        } else {
            link.Stop();
            next = startAgain();
        }
        EXPECT_EQ(statusQuery(), c.firstStatus);
        EXPECT_EQ(statusQuery(), status);
        EXPECT_EQ(registerCommand(1), "ok");
        EXPECT_EQ(blockCommand(2, 128), "ok");
        backFromSecondProgram(next.get());
        settle();
        host.messages.clear();
    }
}

// A frame cut between packets is finished before this program's next frame; when the program
// ends first, the link sends its rest as it stops: the adapter runs the write whole, and the next
// run's status query is answered with the status, not with bytes of the write's frame.
TEST_F(LinkInStep, AFrameBegunIsFinishedWhenTheLinkStops) {
    Bytes write{0x02, 0x00, 0x00, 0x65, 0x40, 0x00};
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(0xA0 ^ i));
    kit.adapter(a).recordFrames(true);
    kit.injectFault(a, Fault::ShortOut);
    EXPECT_EQ(link.BulkWrite(106, write.data()), 64u);
    EXPECT_EQ(link.lastError(), LinkError::Transfer) << "a short OUT reported with success";
    link.Stop();
    const auto next = startAgain();
    EXPECT_EQ(statusQuery(), (Bytes{40, 40, 1, 1, 0}));
    EXPECT_EQ(frameOfTwoCommands(kit.adapter(a)), "");
    ASSERT_FALSE(kit.adapter(a).framesRun().empty());
    EXPECT_EQ(kit.adapter(a).framesRun().front(), write);
    for (int r = 0; r < 100; ++r)
        ASSERT_EQ(chip->reg(static_cast<std::uint8_t>(r)), 0xA0 ^ r) << "register " << r;
    EXPECT_EQ(registerCommand(1), "ok");
    next->link.Stop();
}

// After a transaction error the host's data toggle starts again and the adapter's does not,
// until a clear-halt: the adapter then acknowledges the next OUT and throws it away, and the reply
// of the failed frame (which the adapter took and ran) could be taken for the thrown-away one's.
// At 15.7 kHz with blocks of 128 registers (75.6 ms on the bus): the kit clears the halt; the
// adapter keeps its toggle all the same; the host sends no clear-halt. Every command fails or
// shows the chip's registers, and the link recovers by itself.
TEST_F(LinkInStep, AFrameThrownAwayAfterATransactionErrorIsNeverAnswered) {
    const struct {
        const char* name;
        UsbSide side;
        bool hostClearsHalts;
    } cases[] = {
        {"the kit clears the halt", {}, true},
        {"the adapter keeps its toggle on a clear-halt", {.keepsToggleOnClearHalt = true}, true},
        {"no clear-halt", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.setUsbSide(a, c.side);
        kit.setClearsHaltsItself(c.hostClearsHalts);
        ASSERT_TRUE(sendFrame(link, slowest));
        kit.injectFault(a, Fault::TransactionError);
        Items outcomes{blockCommand(0, 128), blockCommand(8, 128), blockCommand(4, 128),
                       registerCommand(1)};
        EXPECT_EQ(outcomes, (Items{"failed", "failed", "ok", "ok"}));
        clock.sleepMs(1000);
        host.messages.clear();
    }
    kit.setClearsHaltsItself(true);
}

// The link's own answer is told apart by its shape and its revision byte, not by its length
// alone: an adapter whose own time per frame (80 ms) passes the margin answers 0xF0 after the
// confirming wait, and a late reply of an SPI read came first. Only a last packet of the revision
// alone or the revision and a 0 is the answer: a late reply of two bytes whose byte 0 is not the
// revision, or whose byte 1 is not 0, of the revision as byte 1, of three bytes from the revision
// and its 0 on, or of 66 bytes with the revision in its first packet, is an earlier reply. The
// two-byte reads after it never show 19 00 (the answer) as the memory's.
TEST_F(LinkInStep, TheLinksOwnAnswerIsToldApartByTheRevision) {
    kit.setUsbSide(a, {.firmwareUs = 80'000});
    const auto twoBytes = [this](std::uint8_t high) {
        Bytes bytes;
        if (SPI_ReadArrayDB(*used, SpiMemory::READ, high, 0x00, 2, 2, bytes) == 0)
            return std::string("failed");
        const auto from = memory->contents().begin() + high * 0x100;
        if (bytes == Bytes(from, from + 2))
            return std::string("ok");
        char shown[64];
        std::snprintf(shown, sizeof shown, "shown as %02X %02X with success", bytes[0], bytes[1]);
        return std::string(shown);
    };
    const struct {
        const char* name;
        Bytes late; // the memory's bytes at 0x100, which the late read reads
    } cases[] = {
        {"two bytes, byte 0 not the revision", {0x07, 0x00}},
        {"the revision and a byte other than 0", {0x19, 0x07}},
        {"the revision as byte 1", {0x07, 0x19}},
        {"three bytes from the revision and its 0 on", {0x19, 0x00, 0x07}},
        {"66 bytes, the revision in the first packet, the last 07 00",
         [] {
             Bytes block(66, 0x33);
             block[0] = 0x19;
             block[64] = 0x07;
             block[65] = 0x00;
             return block;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugInAgain(); // each case on an adapter just plugged in
        std::copy(c.late.begin(), c.late.end(), memory->contents().begin() + 0x100);
        kit.delayReply(a, TransferTimeoutMs + 60);
        Bytes bytes;
        EXPECT_EQ(SPI_ReadArrayDB(*used, SpiMemory::READ, 0x01, 0x00, 2,
                                  static_cast<std::uint16_t>(c.late.size()), bytes),
                  0);
        const Items outcomes{twoBytes(2), twoBytes(2), twoBytes(3)};
        EXPECT_EQ(outcomes, (Items{"failed", "ok", "ok"}));
        host.messages.clear();
    }
}

// Firmware that sends what it has may end part of a reply with a short packet. A read whose
// status says success with data missing, and a query answer shorter than the bytes its caller
// uses, fail and mark the adapter: the rest of the reply is never taken for the next command's.
// A block of 64 registers (65 bytes: 32, then 33) and the adapter status (5 bytes: 2, then 3).
TEST_F(LinkInStep, AReplyInPiecesIsNeverTakenForTheNext) {
    const struct {
        const char* name;
        Command first;
    } cases[] = {
        {"block of 64 registers", [this](int) { return blockCommand(0, 64); }},
        {"adapter status",
         [this](int) {
             std::vector<std::uint8_t> reply;
             return adapterQuery(*used, Frame::command(Cmd::AdapterStatus), 5, 4, reply) ==
                            AdapterAnswer::Complete
                        ? "ok"
                        : "failed";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.setUsbSide(a, {.replyInPieces = true});
        EXPECT_EQ(c.first(0), "failed");
        kit.setUsbSide(a, {});
        EXPECT_TRUE(link.isMarked(kit.handleOf(a)));
        const Items outcomes{blockCommand(1, 4), blockCommand(4, 64), blockCommand(8, 64)};
        EXPECT_EQ(outcomes, (Items{"ok", "ok", "ok"}));
        host.messages.clear();
    }
}

// The wait that confirms the link's own frame when it brings the adapter in step: the bus time of
// the frames the adapter may not have answered, at the clock the link knows (the slowest after a
// frame that sets the clock failed), rounded up to whole milliseconds, and 50 ms; 4 s at most.
// A block of 255 registers (reply 256 bytes) is 2325 bit times: 148.8 ms at 15.7 kHz, 5.8 ms at
// 400 kHz; a read of 7000 registers 63,030: 4.03 s.
TEST_F(LinkInStep, TheConfirmingWaitCoversTheFramesNotAnswered) {
    const struct {
        const char* name;
        Bytes clock;          // the clock set first
        bool clockFrameFails; // then a frame for 15.7 kHz, its OUT failing though taken
        int blocksTaken;      // blocks of 255 read on the usual path before the failure
        Fault fault;          // what befalls the failing read
        std::uint16_t count;  // its registers
        std::uint32_t waitMs; // the confirming wait of the next command
    } cases[] = {
        {"a block lost at 15.7 kHz", slowest, false, 0, Fault::NoAnswer, 255, 199},
        {"a block lost at 400 kHz", fast, false, 0, Fault::NoAnswer, 255, 56},
        {"a block lost after a frame for 15.7 kHz failed at 400 kHz", fast, true, 1,
         Fault::NoAnswer, 255, 199},
        {"a block whose OUT failed at 15.7 kHz", slowest, false, 0, Fault::TakenOutFails, 255, 199},
        {"a block whose late reply the link threw away unread", slowest, false, 0, Fault::LateReply,
         255, 199},
        {"a block lost after 30 blocks taken at 15.7 kHz", slowest, false, 30, Fault::NoAnswer, 255,
         199},
        {"a read of 7000 registers whose OUT failed at 15.7 kHz", slowest, false, 0,
         Fault::TakenOutFails, 7000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A spare OUT buffer takes the link's 0xF0 while the adapter still runs a long read.
        kit.setUsbSide(a, {.spareOutBuffers = 1});
        ASSERT_TRUE(sendFrame(link, c.clock));
        if (c.clockFrameFails) {
            kit.injectFault(a, Fault::TakenOutFails);
            EXPECT_FALSE(sendFrame(link, slowest));
        }
        for (int i = 0; i < c.blocksTaken; ++i)
            ASSERT_EQ(blockCommand(0, 255), "ok");
        kit.injectFault(a, c.fault);
        std::vector<std::uint8_t> buffer;
        EXPECT_EQ(I2CReadArray(link, 0x40, 0, c.count, buffer).status, 255);
        kit.frameLog().clear();
        registerCommand(1);
        EXPECT_EQ(confirmingWaitMs(), c.waitMs);
        EXPECT_EQ(registerCommand(2), "ok");
        kit.setUsbSide(a, {});
        clock.sleepMs(10000);
        registerCommand(3);
        host.messages.clear();
    }
}

// The wait that confirms counts the frames sent since the adapter was last in step, not those of
// the exchange before: a block of 255 registers lost at 15.7 kHz (148.8 ms on the bus), then the
// frame for 400 kHz, which has no reply, brings the adapter in step; a register read lost after
// it (39 bit times, 0.1 ms at 400 kHz) leaves the next recovery a wait of 1 ms and 50 ms.
TEST_F(LinkInStep, TheConfirmingWaitStartsAgainWithEachExchangeInStep) {
    ASSERT_TRUE(sendFrame(link, slowest));
    kit.injectFault(a, Fault::NoAnswer);
    EXPECT_EQ(blockCommand(0, 255), "failed");
    kit.frameLog().clear();
    ASSERT_TRUE(sendFrame(link, fast));
    EXPECT_EQ(confirmingWaitMs(), 199u);
    kit.injectFault(a, Fault::NoAnswer);
    EXPECT_EQ(registerCommand(0), "failed");
    kit.frameLog().clear();
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_EQ(confirmingWaitMs(), 51u);
}

// A zero-length packet brings no byte and ends no wait. With an adapter that sends them, a read of
// 63 registers (a reply of one whole packet) leaves its zero-length packet in the endpoint; a
// register read whose OUT fails though the adapter took it leaves its reply behind that packet.
// The next command throws both away before its frame and shows its register.
TEST_F(LinkInStep, AZeroLengthPacketEndsNoWait) {
    kit.setUsbSide(a, {.zeroLengthPackets = true});
    EXPECT_EQ(blockCommand(0, 63), "ok");
    kit.injectFault(a, Fault::TakenOutFails);
    EXPECT_EQ(registerCommand(0), "failed");
    host.messages.clear();
    EXPECT_EQ(registerCommand(1), "ok");
    EXPECT_EQ(registerCommand(2), "ok");
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.messages);
}

// The rest of a frame cut between packets belongs to its adapter: another adapter chosen in the
// meantime gets none of it, and the first gets it before its next frame. A rest cut again goes on
// from where it was cut: a write of four packets (250 bytes) cut after two, its rest after one
// more, is run once, whole.
TEST_F(LinkInStep, TheRestOfACutFrameGoesToItsAdapterOnce) {
    Bytes write{0x04, 0x00, 0x00, 0xF5, 0x40, 0x00};
    for (int i = 0; i < 244; ++i)
        write.push_back(static_cast<std::uint8_t>(0x30 + i));
    ASSERT_EQ(write.size(), 250u);
    const int b = kit.addAdapter({.productId = 0x2000, .serial = "B2000002"});
    auto& other = kit.adapter(b).i2c().add(
        0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    settle();
    link.chooseActive(1);
    kit.adapter(a).recordFrames(true);
    kit.adapter(b).recordFrames(true);
    kit.injectFault(a, Fault::ShortOut);
    EXPECT_EQ(link.BulkWrite(250, write.data()), 128u);
    link.chooseActive(2);
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(I2CReadByte(link, 0x40, 5, buffer).status, 0);
    EXPECT_EQ(buffer[1], other.reg(5));
    EXPECT_EQ(frameOfTwoCommands(kit.adapter(b)), "");
    link.chooseActive(1);
    kit.injectFault(a, Fault::ShortOut);
    EXPECT_EQ(registerCommand(1), "failed");
    EXPECT_EQ(registerCommand(2), "ok");
    ASSERT_FALSE(kit.adapter(a).framesRun().empty());
    EXPECT_EQ(kit.adapter(a).framesRun().front(), write);
    EXPECT_EQ(frameOfTwoCommands(kit.adapter(a)), "");
    for (int r = 0; r < 244; ++r)
        ASSERT_EQ(chip->reg(static_cast<std::uint8_t>(r)), static_cast<std::uint8_t>(0x30 + r))
            << "register " << r;
}

// The link stops with the rest of a cut frame sent to the adapter that took its first packets,
// on that adapter's own pipe, while another adapter is active: one of other pipes (product
// 0x2003, pipes 0x03 and 0x83), or one of the same pipes, which would run the rest as a frame.
TEST_F(LinkInStep, TheLinkStopsWithEachRestSentToItsOwnAdapter) {
    for (const std::uint16_t productId : {0x2003, 0x2000}) {
        SCOPED_TRACE(::testing::Message()
                     << "the other adapter's product 0x" << std::hex << productId);
        const auto value = [productId](int r) {
            return static_cast<std::uint8_t>(0x60 + r + productId % 16);
        };
        Bytes write{0x04, 0x00, 0x00, 0xF5, 0x40, 0x00};
        for (int r = 0; r < 244; ++r)
            write.push_back(value(r));
        const int b = kit.addAdapter({.productId = productId, .serial = "B2000002"});
        settle();
        ASSERT_EQ(link.chooseActive(1), AdapterLink::Choice::Found);
        kit.adapter(a).recordFrames(true);
        kit.adapter(b).recordFrames(true);
        kit.injectFault(a, Fault::ShortOut);
        EXPECT_EQ(link.BulkWrite(250, write.data()), 128u);
        ASSERT_EQ(link.chooseActive(2), AdapterLink::Choice::Found);
        link.Stop();
        const std::vector<Bytes>& run = kit.adapter(a).framesRun();
        EXPECT_EQ(run.empty() ? Bytes{} : run.front(), write) << "its adapter ran no write whole";
        EXPECT_EQ(kit.adapter(b).framesRun(), std::vector<Bytes>{}) << "the other adapter ran";
        int unwritten = 0;
        while (unwritten < 244 &&
               chip->reg(static_cast<std::uint8_t>(unwritten)) == value(unwritten))
            ++unwritten;
        EXPECT_EQ(unwritten, 244) << "the first register not written";
        kit.unplug(b);
        window.start();
        settle();
        host.messages.clear();
    }
}

// A kit whose OUTs move what a script says, for counts a host controller may report that are not
// whole packets.
class ScriptedOutsKit : public RecordingKit {
public:
    static constexpr KitStatus TimedOut = 1; // RecordingKit's time-out
    struct Out {
        KitStatus status;
        std::uint32_t moved;
    };
    std::deque<Out> outs;
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        const KitStatus status =
            RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
        if (read || outs.empty())
            return status;
        moved = outs.front().moved;
        const KitStatus scripted = outs.front().status;
        outs.pop_front();
        return scripted;
    }
};

// A count of bytes moved that is not whole packets counts the whole packets in it: 100 bytes of a
// 150-byte frame are one packet taken, and the rest goes from byte 64, 86 bytes.
TEST(LinkRestOfFrame, ACountInsideAPacketCountsTheWholePacketsInIt) {
    RecordingLinkOn<ScriptedOutsKit> r;
    auto& [kit, host, link] = r;
    Bytes frame(150);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(i);
    kit.outs.push_back({ScriptedOutsKit::TimedOut, 100});
    EXPECT_EQ(link.BulkWrite(150, frame.data()), 100u);
    kit.sent.clear();
    const Bytes next{0x01, 0xF0};
    link.BulkWrite(2, next.data());
    ASSERT_FALSE(kit.sent.empty());
    EXPECT_EQ(kit.sent.front(), Bytes(frame.begin() + 64, frame.end()));
}

// A rest OUT that the kit reports as a success though it moved less fails the command: 100 bytes
// of a 150-byte frame taken (one packet), then 20 of its rest reported with success.
TEST(LinkRestOfFrame, AShortRestReportedAsASuccessFails) {
    RecordingLinkOn<ScriptedOutsKit> r;
    auto& [kit, host, link] = r;
    const Bytes frame(150, 0x5A);
    kit.outs.push_back({ScriptedOutsKit::TimedOut, 100});
    EXPECT_EQ(link.BulkWrite(150, frame.data()), 100u);
    kit.outs.push_back({KitSuccess, 20});
    const Bytes next{0x01, 0xF7};
    EXPECT_EQ(link.BulkWrite(2, next.data()), 0u);
    EXPECT_EQ(link.lastError(), LinkError::Transfer);
    EXPECT_TRUE(link.isMarked(1));
}

// As the link stops it sends a rest while whole packets of it move, and gives up on a rest of
// which nothing moved: the program ends. A rest of 86 bytes (two packets).
TEST(LinkRestOfFrame, TheLinkStopsOnceARestMovesNothing) {
    const struct {
        const char* name;
        std::vector<ScriptedOutsKit::Out> outs; // of the rest's OUTs as the link stops
        std::size_t tries;
    } cases[] = {
        {"all of it moves", {}, 1},
        {"nothing moves", {{ScriptedOutsKit::TimedOut, 0}}, 1},
        {"a packet moves, then nothing",
         {{ScriptedOutsKit::TimedOut, 64}, {ScriptedOutsKit::TimedOut, 0}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLinkOn<ScriptedOutsKit> r;
        auto& [kit, host, link] = r;
        const Bytes frame(150, 0x5A);
        kit.outs.push_back({ScriptedOutsKit::TimedOut, 64});
        EXPECT_EQ(link.BulkWrite(150, frame.data()), 64u);
        kit.sent.clear();
        kit.outs.assign(c.outs.begin(), c.outs.end());
        link.Stop();
        EXPECT_EQ(kit.sent.size(), c.tries) << "OUTs of the rest as the link stopped";
    }
}

} // namespace
