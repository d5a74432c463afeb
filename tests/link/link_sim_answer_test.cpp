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
    // The revision as the programs ask it (two bytes, byte 0 used): "ok" when it shows 0x19 and
    // a 0 (a byte that did not come reads 0), "failed", or what came.
    std::string revisionCommand(int) {
        std::vector<std::uint8_t> reply;
        if (adapterQuery(*used, Frame::command(Cmd::FirmwareRevision), RevisionAsked, 1, reply) !=
            AdapterAnswer::Complete)
            return "failed";
        return reply == Bytes{0x19, 0x00} ? "ok" : "revision shown with another frame's bytes";
    }
    // A write to 0x22, where no chip is: "ok" when its own status came (1, the address not
    // acknowledged), "failed", or the status it wrongly showed.
    std::string absentWriteCommand(int) {
        const TAdapterStatus status = I2CWriteByte(*used, 0x44, 0, 0);
        if (status == 1)
            return "ok";
        return status == 255
                   ? "failed"
                   : "write to an absent chip shown with status " + std::to_string(status);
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

// Firmware that sends what it has, as the link sees at an exchange when the answer to its 0xF0
// comes in two pieces, may send any reply so: each reply is taken whole, and no command takes a
// piece of another's. After each revision query as the programs ask it, a write to an absent
// chip, reads of registers 7 and 8, the status, a block and the SPI memory each show their own
// reply. A write's answer is its one status byte: it goes on the usual path, one OUT and one IN.
TEST_F(LinkAnswer, EachReplyOfAnAdapterThatSendsPiecesIsTakenWhole) {
    kit.setUsbSide(a, {.replyInPieces = true});
    kit.injectFault(a, Fault::NoAnswer);
    EXPECT_EQ(writeCommand(0), "failed"); // the next exchange sees the answer's pieces
    host.messages.clear();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Items outcomes{revisionCommand(0),   absentWriteCommand(0), registerCommand(2),
                             registerCommand(3),   statusCommand(0),      blockCommand(round, 16),
                             memoryCommand(round), writeCommand(round)};
        EXPECT_EQ(outcomes, Items(8, "ok"));
    }
    EXPECT_EQ(host.messages, std::vector<std::string>{});
    transfers();
    EXPECT_EQ(writeCommand(4), "ok");
    EXPECT_EQ(transfers(), (Items{"OUT", "IN"})) << "a write waited for a piece of its answer";
}

// An adapter that answers 0xF0 whole or with its revision alone pays nothing for adapters that
// send pieces: after the exchange that brought it in step, each command is one OUT and one IN,
// and none waits (the confirming wait is 50 ms).
TEST_F(LinkAnswer, AnAdapterThatAnswersWholeOrAloneKeepsTheUsualPath) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "the revision alone" : "the answer whole");
        kit.adapter(a).firmware().setValueAlone(alone);
        kit.injectFault(a, Fault::NoAnswer);
        EXPECT_EQ(writeCommand(0), "failed");
        EXPECT_EQ(statusCommand(0), "ok"); // brings the adapter in step
        transfers();
        const std::uint64_t before = clock.nowUs();
        const Items outcomes{revisionCommand(0), absentWriteCommand(0), registerCommand(2),
                             writeCommand(1)};
        EXPECT_EQ(outcomes, Items(4, "ok"));
        EXPECT_EQ(transfers(), (Items{"OUT", "IN", "OUT", "IN", "OUT", "IN", "OUT", "IN"}));
        EXPECT_LT(clock.nowUs() - before, 50'000u) << "a command waited for a piece";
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
// IN brings (empty: a zero-length packet), sent `answerAfterMs[i]` ms after the IN before it took
// its bytes (0 when not given): an IN whose time-out ends sooner gets nothing, and the entry comes
// that much sooner to the IN after it. After the entries the INs time out with nothing.
class ScriptedAnswerKit : public RecordingKit {
public:
    std::vector<Bytes> answer{{0x19, 0x00}}; // the INs after each 0xF0
    std::vector<std::uint32_t> answerAfterMs;
    std::uint32_t inPacket = 64; // the IN endpoint's packets (the OUT endpoint's are 64 bytes)
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override {
        if (read && !afterMs_.empty() && afterMs_.front() > timeoutMs) {
            afterMs_.front() -= timeoutMs;
            moved = 0;
            return 1;
        }
        if (read && !afterMs_.empty())
            afterMs_.pop_front();
        const KitStatus status =
            RecordingKit::transferBulk(device, pipe, read, buffer, length, moved, timeoutMs);
        if (!read && sent.back() == Bytes{0x01, 0xF0}) {
            replies.pop_front(); // the recording kit's own answer
            replies.insert(replies.begin(), answer.begin(), answer.end());
            afterMs_.assign(answer.size(), 0);
            std::copy_n(answerAfterMs.begin(), std::min(answerAfterMs.size(), answer.size()),
                        afterMs_.begin());
        }
        return status;
    }
    std::uint32_t packetSize(DeviceHandle, std::uint32_t pipe) const override {
        return pipe & 0x80 ? inPacket : 64;
    }

private:
    std::deque<std::uint32_t> afterMs_; // of the script's entries still to come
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
        std::string message;         // "" none
        std::uint32_t inPacket = 64; // of the IN endpoint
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
        {"a byte other than 0 after the revision alone", {{0x19}, {0x07}}, false, true, earlier},
        {"a 0 and more after the revision alone", {{0x19}, {0x00, 0x07}}, false, true, earlier},
        {"the revision with another byte than 0", {{0x19, 0x07}}, false, true, timeOut},
        {"three bytes from the revision on", {{0x19, 0x00, 0x07}}, false, true, timeOut},
        {"the revision as byte 1", {{0x07, 0x19}}, false, true, timeOut},
        {"the revision inside a reply", {{0x07, 0x19, 0x00, 0x07}}, false, true, timeOut},
        {"a zero-length packet alone", {{}}, false, true, ""},
        {"an earlier short reply, then a zero-length packet",
         {{0x00, 0x05, 0x06}, {}},
         false,
         true,
         ""},
        {"a reply of whole packets and two zero-length packets", {packet, {}, {}}, false, true, ""},
        {"at 512-byte IN packets, a reply of 66 bytes ending as the answer, then the answer",
         {[] {
              Bytes reply(66, 0x55);
              reply[64] = 0x19;
              reply[65] = 0x00;
              return reply;
          }(),
          {0x19, 0x00}},
         false,
         false,
         earlier,
         512},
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
        kit.inPacket = c.inPacket;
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
        {"sixteen replies, none an answer", std::vector<Bytes>(16, Bytes{0x05, 0x06, 0x07})},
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

namespace {

// A link on a scripted adapter from which it learnt the revision `learnt`, marked by a read that
// got nothing.
struct MarkedScriptedLink {
    ScriptedAnswerKit kit;
    SilentHost host;
    AdapterLink link{kit, host};
    explicit MarkedScriptedLink(Bytes learnt) {
        link.Initialize();
        link.chooseActive(1);
        kit.answer = {std::move(learnt)};
        firstExchange(link, kit);
        markAgain();
    }
    void markAgain() {
        Bytes lost(2);
        EXPECT_EQ(link.BulkRead(2, lost.data()), 0u);
        EXPECT_TRUE(link.isMarked(1));
        host.messages.clear();
    }
};

// Firmware that sends its replies in pieces sends the true answer so too (0x19, then 0), while the
// link believes a wrong revision of 0 (a write's reply of an earlier run taken for the first
// answer): that 0 is the 0x19's second piece, not an answer of the revision 0. The exchange that
// brings the true answer fails and forgets the revision; from the next one on, after each failure,
// the command's frame goes without a box.
TEST(LinkAnswerScripted, AWrongRevisionIsForgottenWhenTheTrueAnswerComesInPieces) {
    MarkedScriptedLink r({0x00});
    const Bytes frame{0x01, 0xF7};
    std::vector<std::uint32_t> moved;
    std::vector<std::size_t> boxes;
    for (int round = 0; round < 4; ++round) {
        if (round > 0)
            r.markAgain();
        r.kit.answer = {{0x19}, {0x00}};
        moved.push_back(r.link.BulkWrite(2, frame.data()));
        boxes.push_back(r.host.messages.size());
    }
    EXPECT_EQ(std::vector<std::uint32_t>(moved.begin() + 1, moved.end()),
              (std::vector<std::uint32_t>{2, 2, 2}))
        << "frames moved in four rounds: " << ::testing::PrintToString(moved);
    EXPECT_EQ(std::vector<std::size_t>(boxes.begin() + 1, boxes.end()),
              (std::vector<std::size_t>{0, 0, 0}))
        << "boxes in four rounds: " << ::testing::PrintToString(boxes);
}

// A revision stays when nothing came at all: an adapter that was slow once (its answer later than
// 4 s) keeps the link's check of its answers. At the next exchange an earlier reply of one byte 0
// comes before the true answer: it is not taken for the answer, the command fails with the
// earlier-reply box, and the adapter is in step.
TEST(LinkAnswerScripted, ARevisionStaysWhenNothingCame) {
    MarkedScriptedLink r({0x19, 0x00});
    const Bytes frame{0x01, 0xF7};
    r.kit.answer = {};
    EXPECT_EQ(r.link.BulkWrite(2, frame.data()), 0u);
    EXPECT_EQ(r.host.messages,
              std::vector<std::string>{"WDU_Transfer() failed: error 0x1 (TIMEOUT)"});
    r.host.messages.clear();
    r.kit.answer = {{0x00}, {0x19, 0x00}};
    EXPECT_EQ(r.link.BulkWrite(2, frame.data()), 0u);
    EXPECT_EQ(r.host.messages, std::vector<std::string>{AdapterLink::EarlierReplyMessage});
    EXPECT_FALSE(r.link.isMarked(1)) << "the revision was forgotten when nothing came";
}

// Every read after the first that waits for the answer to the link's 0xF0, and the confirmation
// after its second piece, waits as long as the adapter may take for the frames it may not have
// answered: here a write of 400 bytes sent before the failure, 230 ms of bus time at the slowest
// clock (the link knows no other), so the wait is some 280 ms. What comes 150 ms after the read
// before it is still seen.
TEST(LinkAnswerScripted, TheWaitsAfterTheFirstReadCoverTheFramesNotAnswered) {
    const std::string earlier = AdapterLink::EarlierReplyMessage;
    const struct {
        const char* name;
        std::vector<Bytes> answer;
        std::vector<std::uint32_t> afterMs;
        bool marked;
    } cases[] = {
        {"an earlier reply, then the answer 150 ms later",
         {{0x00, 0x05, 0x06}, {0x19, 0x00}},
         {0, 150},
         false},
        {"the answer in two pieces, then a byte 150 ms later",
         {{0x19}, {0x00}, {0x07}},
         {0, 0, 150},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLinkOn<ScriptedAnswerKit> r;
        auto& [kit, host, link] = r;
        const TAdapterFrame write = Frame::i2cWrite(0x40, Bytes(400, 0x5A));
        EXPECT_EQ(link.BulkWrite(static_cast<std::uint32_t>(write.size()), write.data()),
                  write.size());
        Bytes lost(2);
        EXPECT_EQ(link.BulkRead(2, lost.data()), 0u);
        host.messages.clear();
        kit.answer = c.answer;
        kit.answerAfterMs = c.afterMs;
        const Bytes frame{0x01, 0xF7};
        EXPECT_EQ(link.BulkWrite(2, frame.data()), 0u);
        EXPECT_EQ(host.messages, std::vector<std::string>{earlier});
        EXPECT_EQ(link.isMarked(1), c.marked);
    }
}

} // namespace
