// The answer to the link's own 0xF0, as adapters send it: whole, the revision alone, in two
// pieces, with no data at all; and a first answer the link took wrongly. The link recognises the
// answer and confirms it, never stays out of reach of an adapter that answers, and shows a box
// only where a transfer failed. On the simulated kit, on virtual time, and on a kit that answers
// 0xF0 from a script.

#include "support/LinkCommandsFixture.h"
#include "support/RecordingKit.h"

#include <algorithm>
#include <deque>

namespace {

constexpr std::uint32_t TransferTimeoutMs = 4000;

class LinkAnswer : public LinkCommandsFixture {
protected:
    // Writes register 5 + n of the chip: "ok" when the chip holds the value and status 0 came,
    // "failed" when the write failed (status 255), else what it wrongly showed.
    std::string writeCommand(int n) {
        const auto reg = static_cast<std::uint8_t>(5 + n);
        const auto value = static_cast<std::uint8_t>(0x11 * (n + 1));
        const TAdapterStatus status = I2CWriteByte(*used, 0x40, reg, value);
        if (status == 255)
            return "failed";
        if (status == 0 && chip->reg(reg) == value)
            return "ok";
        return "write of register " + std::to_string(reg) + " shown with status " +
               std::to_string(status);
    }
    // The adapter's status reply as the programs read it at an attach: "ok" when the status came
    // (40 and 40 the dividers, 1 and 1 the supplies off, a spare 0), "failed", or what came.
    std::string statusCommand(int) {
        std::vector<std::uint8_t> reply;
        if (adapterQuery(*used, Frame::command(Cmd::AdapterStatus), AdapterStatusAsked, 4, reply) !=
            AdapterAnswer::Complete)
            return "failed";
        return reply == Bytes{40, 40, 1, 1, 0} ? "ok" : "status shown with another frame's bytes";
    }
};

// What a command after a later failure must give: every command fails or shows the chip, and
// from the second on each one succeeds.
void expectBackInStepWithinTwo(const Items& outcomes) {
    for (const std::string& outcome : outcomes)
        EXPECT_TRUE(outcome == "ok" || outcome == "failed") << ::testing::PrintToString(outcomes);
    EXPECT_EQ(Items(outcomes.begin() + 1, outcomes.end()), Items(outcomes.size() - 1, "ok"))
        << "not back in step by the second command after the failure: "
        << ::testing::PrintToString(outcomes);
}

// The first exchange with an adapter that appears takes any answer-shaped reply for the answer to
// 0xF0. Two ways it takes a wrong one:
// - the adapter comes back under a new handle holding the first packet of a write cut short: the
//   link's 01 F0 completes that frame, which the firmware refuses (one byte, 128), and no answer
//   of its own ever comes;
// - a write's reply of an earlier run comes 60 ms after that run's read gave up, and the adapter
//   takes 80 ms of its own a frame, so the true answer comes after the confirming wait.
// Whatever was taken, after a later failure (a register read whose reply is lost) the adapter is
// back in step within two commands, and no command shows another's reply.
TEST_F(LinkAnswer, AWrongFirstAnswerNeverLocksTheAdapterOut) {
    Bytes write{0x02, 0x00, 0x00, 0x65, 0x40, 0x00};
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(0x80 + i * 3));
    const struct {
        const char* name;
        std::function<std::unique_ptr<Program>()> appear;
    } cases[] = {
        {"back under a new handle with the first packet of a write",
         [&]() -> std::unique_ptr<Program> {
             kit.injectFault(a, Fault::ShortOut);
             EXPECT_EQ(link.BulkWrite(106, write.data()), 64u);
             kit.reenumerate(a);
             settle();
             EXPECT_EQ(link.chooseActive(1), AdapterLink::Choice::Found);
             return nullptr;
         }},
        {"a write's reply of an earlier run, the true answer after the confirming wait",
         [&] {
             kit.setUsbSide(a, {.firmwareUs = 80'000});
             kit.delayReply(a, TransferTimeoutMs + 60);
             EXPECT_EQ(writeCommand(0), "failed");
             link.Stop();
             return startAgain();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugInAgain(); // each case on an adapter just plugged in
        const std::unique_ptr<Program> next = c.appear();
        // The attach's status query, the first exchange, and more until one succeeds: the fault
        // below must befall a command's own read, not a reply the link throws away.
        Items queries;
        while (queries.size() < 4 && (queries.empty() || queries.back() != "ok"))
            queries.push_back(statusCommand(0));
        EXPECT_EQ(queries.back(), "ok") << ::testing::PrintToString(queries);
        kit.injectFault(a, Fault::NoAnswer);
        EXPECT_EQ(registerCommand(0), "failed");
        Items outcomes;
        for (int n = 1; n <= 4; ++n)
            outcomes.push_back(n % 2 ? registerCommand(n) : writeCommand(n));
        expectBackInStepWithinTwo(outcomes);
        kit.setUsbSide(a, {});
        backFromSecondProgram(next.get());
        settle();
        host.messages.clear();
    }
}

// An adapter may answer 0xF0 with its revision alone, or send its answer in two pieces, the
// revision and then its 0, each ending its read. Either brings the adapter in step: after a
// write whose reply is lost, the writes after it succeed, and no box comes after the failure's
// own. (Writes: their one-byte replies come whole whatever the adapter's pieces.)
TEST_F(LinkAnswer, AnAnswerOfOneByteOrInPiecesBringsTheAdapterInStep) {
    const struct {
        const char* name;
        bool alone;
        UsbSide side;
    } cases[] = {
        {"the revision alone", true, {}},
        {"the answer in two pieces", false, {.replyInPieces = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.adapter(a).firmware().setValueAlone(c.alone);
        kit.setUsbSide(a, c.side);
        kit.injectFault(a, Fault::NoAnswer);
        EXPECT_EQ(writeCommand(0), "failed");
        host.messages.clear();
        const Items outcomes{writeCommand(1), writeCommand(2), writeCommand(3)};
        EXPECT_EQ(outcomes, (Items{"ok", "ok", "ok"}));
        EXPECT_EQ(host.messages, std::vector<std::string>{});
        host.messages.clear();
    }
}

// An adapter that answers every frame at once with no data (a zero-length packet): every command
// fails as a read that got no byte does (status 255), without a box, and without waiting for a
// time-out. The frames of a command are the emptying read, 0xF0 and the read of its empty answer.
TEST_F(LinkAnswer, AnAdapterThatAnswersWithNoDataFailsWithoutABox) {
    kit.injectFault(a, Fault::EmptyIn, true);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const std::uint64_t before = clock.nowUs();
        EXPECT_EQ(registerCommand(n), "failed");
        EXPECT_EQ(writeCommand(n), "failed");
        EXPECT_EQ(statusCommand(n), "failed");
        EXPECT_EQ(host.messages, std::vector<std::string>{});
        EXPECT_LT(clock.nowUs() - before, 1'000'000u) << "the commands waited for a time-out";
    }
    kit.clearFaults(a);
    EXPECT_EQ(registerCommand(4), "ok");
}

// A kit whose adapter answers the link's 0xF0 with the reads of a script: each entry is what one
// IN brings (empty: a zero-length packet); after them the INs time out with nothing.
class ScriptedAnswerKit : public RecordingKit {
public:
    std::vector<Bytes> answer{{0x19, 0x00}}; // the INs after each 0xF0
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        const KitStatus status =
            RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
        if (!read && sent.back() == Bytes{0x01, 0xF0}) {
            replies.pop_front(); // the recording kit's own answer
            replies.insert(replies.begin(), answer.begin(), answer.end());
        }
        return status;
    }
};

// What comes after the link's 0xF0 to a marked adapter whose revision (0x19) the link learnt,
// and what the command then does: its frame goes (the adapter in step), or it fails with the
// earlier-reply box (in step, or still marked when bytes came while the answer was confirmed),
// with the time-out box, or as a read that got no byte (no box).
TEST(LinkAnswerScripted, WhatFollowsTheAnswerDecidesTheCommand) {
    const Bytes packet(64, 0x55);
    const std::string timeOut = "WDU_Transfer() failed: error 0x1 (TIMEOUT)";
    const std::string earlier = AdapterLink::EarlierReplyMessage;
    const struct {
        const char* name;
        std::vector<Bytes> answer;
        bool frameWent;
        bool marked;
        std::string message; // "" none
    } cases[] = {
        {"the answer", {{0x19, 0x00}}, true, false, ""},
        {"the revision alone", {{0x19}}, true, false, ""},
        {"the answer in two pieces", {{0x19}, {0x00}}, true, false, ""},
        {"an earlier reply, then the answer",
         {{0x00, 0x05, 0x06}, {0x19, 0x00}},
         false,
         false,
         earlier},
        {"a reply of whole packets run on into the answer",
         {[&] {
             Bytes both = packet;
             both.insert(both.end(), {0x19, 0x00});
             return both;
         }()},
         false,
         false,
         earlier},
        {"a reply of whole packets, its zero-length packet, the answer",
         {packet, {}, {0x19, 0x00}},
         false,
         false,
         earlier},
        {"bytes while the answer is confirmed", {{0x19, 0x00}, {0x07}}, false, true, earlier},
        {"bytes after both pieces", {{0x19}, {0x00}, {0x07}}, false, true, earlier},
        {"a second 0 after the pieces", {{0x19}, {0x00}, {0x00}}, false, true, earlier},
        {"a 0 after an answer of two bytes", {{0x19, 0x00}, {0x00}}, false, true, earlier},
        {"the revision with another byte than 0", {{0x19, 0x07}}, false, true, timeOut},
        {"three bytes from the revision on", {{0x19, 0x00, 0x07}}, false, true, timeOut},
        {"the revision as byte 1", {{0x07, 0x19}}, false, true, timeOut},
        {"the revision inside a reply", {{0x07, 0x19, 0x00, 0x07}}, false, true, timeOut},
        {"a zero-length packet alone", {{}}, false, true, ""},
        {"nothing", {}, false, true, timeOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLinkOn<ScriptedAnswerKit> r;
        auto& [kit, host, link] = r;
        ASSERT_FALSE(link.isMarked(1));
        Bytes lost(2);
        EXPECT_EQ(link.BulkRead(2, lost.data()), 0u); // nothing comes: the adapter is marked
        host.messages.clear();
        kit.answer = c.answer;
        kit.sent.clear();
        const Bytes frame{0x01, 0xF7};
        const std::uint32_t moved = link.BulkWrite(2, frame.data());
        EXPECT_EQ(moved, c.frameWent ? 2u : 0u);
        EXPECT_EQ(std::count(kit.sent.begin(), kit.sent.end(), frame), c.frameWent ? 1 : 0);
        EXPECT_EQ(link.isMarked(1), c.marked);
        EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.message});
    }
}

// A revision learnt wrongly (0x00: a write's reply of an earlier run taken for the first answer)
// is a belief the adapter's next answers correct: the true answer after 0xF0 is not recognised,
// or an earlier reply with that byte is taken and the true answer comes while it is confirmed.
// The command fails; the next one's exchange takes the true answer, and its frame goes.
TEST(LinkAnswerScripted, AWrongRevisionIsForgottenAtTheNextExchange) {
    const struct {
        const char* name;
        std::vector<Bytes> answer; // after the first command's 0xF0
    } cases[] = {
        {"the true answer alone", {{0x19, 0x00}}},
        {"a reply of the wrong revision, then the true answer", {{0x00}, {0x19, 0x00}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAnswerKit kit;
        SilentHost host;
        AdapterLink link(kit, host);
        link.Initialize();
        link.chooseActive(1);
        kit.answer = {{0x00}};
        firstExchange(link, kit);
        ASSERT_FALSE(link.isMarked(1));
        Bytes lost(2);
        EXPECT_EQ(link.BulkRead(2, lost.data()), 0u);
        const Bytes frame{0x01, 0xF7};
        kit.answer = c.answer;
        EXPECT_EQ(link.BulkWrite(2, frame.data()), 0u);
        kit.answer = {{0x19, 0x00}};
        EXPECT_EQ(link.BulkWrite(2, frame.data()), 2u) << "not in step at the second command";
    }
}

} // namespace
