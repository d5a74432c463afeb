/*
 * Checks the exact bytes of the frame builders, the packet count they put in byte 0, the frames
 * and results of the four I2C routines, the counts those routines refuse, and how a write or read
 * transaction reads its reply. RecordingLink keeps each frame sent in kit.sent and answers each
 * one from kit.replies in turn, so a test queues its replies first and then checks what went out.
 */
#include "link/Frames.h"
#include "link/I2cRoutines.h"
#include "link/Transaction.h"
#include "support/RecordingKit.h"

#include <gtest/gtest.h>

#include <numeric>

using Bytes = std::vector<std::uint8_t>;

// Every frame begins with its packet count (1 for these short frames) and its command byte.
// Transfers then carry big-endian 16-bit counts, so a read of 300 gives 0x01, 0x2C. A write-read
// carries the write count, the read count, both addresses and the sub-address. The no-stop
// variants differ only in the command: 0x00 becomes 0x01 and 0x20 becomes 0x21.
TEST(Frames, BuildersGiveExactBytes) {
    const Bytes sub{0x05};
    const Bytes data{0x12, 0x34};
    struct Case {
        const char* name;
        TAdapterFrame frame;
        Bytes expected;
    } cases[] = {
        {"write", Frame::i2cWrite(0x40, data), {0x01, 0x00, 0x00, 0x02, 0x40, 0x12, 0x34}},
        {"write no stop",
         Frame::i2cWrite(0x40, data, false),
         {0x01, 0x01, 0x00, 0x02, 0x40, 0x12, 0x34}},
        {"read", Frame::i2cRead(0x41, 300), {0x01, 0x20, 0x01, 0x2C, 0x41}},
        {"read no stop", Frame::i2cRead(0x41, 2, false), {0x01, 0x21, 0x00, 0x02, 0x41}},
        {"write-read",
         Frame::i2cWriteRead(0x40, 0x41, sub, 1),
         {0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05}},
        {"ignore ack on", Frame::setIgnoreAck(true), {0x01, 0x43, 0x01}},
        {"ignore ack off", Frame::setIgnoreAck(false), {0x01, 0x43, 0x00}},
        {"ignore ack query", Frame::command(Cmd::GetIgnoreAck), {0x01, 0x44}},
        {"3.3V off", Frame::supply3V3(false), {0x01, 0x70}},
        {"3.3V on", Frame::supply3V3(true), {0x01, 0x71}},
        {"5V off", Frame::supply5V(false), {0x01, 0x74}},
        {"5V on", Frame::supply5V(true), {0x01, 0x75}},
        {"trigger in", Frame::command(Cmd::ReadTriggerInput), {0x01, 0x83}},
        {"trigger low", Frame::triggerOutput(false), {0x01, 0x86}},
        {"trigger high", Frame::triggerOutput(true), {0x01, 0x87}},
        {"bit rate", Frame::setBitRate(13, 14), {0x01, 0x90, 13, 14}},
        {"revision", Frame::command(Cmd::FirmwareRevision), {0x01, 0xF0}},
        {"status", Frame::command(Cmd::AdapterStatus), {0x01, 0xF7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST(Frames, PacketCountAtBoundaries) {
    // Write frames of count n are n + 5 bytes long: 59/60 and 123/124 cross packet edges.
    const struct {
        std::size_t count;
        std::uint8_t packets;
    } cases[] = {{1, 1}, {59, 1}, {60, 2}, {123, 2}, {124, 3}, {187, 3}, {188, 4}, {496, 8}};
    // Frame length is count + 5 and the packet count rounds it up to 64-byte packets. So 59 + 5 =
    // 64 fits one packet, 60 + 5 = 65 needs two, and 496 + 5 = 501 needs eight.
    for (const auto& c : cases) {
        const Bytes bytes(c.count, 0xAA);
        const TAdapterFrame frame = Frame::i2cWrite(0xA0, bytes);
        EXPECT_EQ(frame.size(), c.count + 5);
        EXPECT_EQ(frame[0], c.packets) << "count " << c.count;
        EXPECT_EQ(packetCount(c.count + 5), c.packets);
    }
}

// The two queued replies answer the byte write and then the byte read. Given address 0x41, the
// routines still put 0x40 as the write address and 0x41 as the read address into their frames.
TEST(I2cRoutines, FramesOfTheFourRoutines) {
    RecordingLink r;
    r.kit.replies = {{0x00, 0x00}, {0x00, 0x5A}};
    EXPECT_EQ(I2CWriteByte(r.link, 0x41, 0x03, 0xF5), 0);
    Bytes buffer;
    EXPECT_EQ(I2CReadByte(r.link, 0x41, 0x05, buffer), 0);
    EXPECT_EQ(buffer, (Bytes{0x00, 0x5A}));
    ASSERT_EQ(r.kit.sent.size(), 2u);
    EXPECT_EQ(r.kit.sent[0], (Bytes{0x01, 0x00, 0x00, 0x02, 0x40, 0x03, 0xF5}));
    EXPECT_EQ(r.kit.sent[1], (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05}));

    // The reply to a 300-byte read is the status byte plus 300 values, so 301 bytes. The whole
    // reply becomes the buffer, and 300 shows up in the frame as 0x01, 0x2C.
    Bytes block(301, 0);
    block[0] = 0;
    r.kit.replies = {block};
    EXPECT_EQ(I2CReadArray(r.link, 0xA0, 0x00, 300, buffer), 0);
    EXPECT_EQ(buffer.size(), 301u);
    EXPECT_EQ(r.kit.sent[2], (Bytes{0x01, 0x40, 0x00, 0x01, 0x01, 0x2C, 0xA0, 0xA1, 0x00}));

    Bytes data(16);
    std::iota(data.begin(), data.end(), std::uint8_t{0x10});
    // The count of 17 covers the sub-address and 16 data bytes, and the frame carries it as 0x11.
    // The result, 22, is that frame's length: 17 + 5.
    EXPECT_EQ(I2CWriteArray(r.link, 0xA2, 0x00, 17, data), 22);
    Bytes expected{0x01, 0x00, 0x00, 0x11, 0xA2, 0x00};
    for (const std::uint8_t b : data)
        expected.push_back(b);
    EXPECT_EQ(r.kit.sent[3], expected);

    const Bytes big(59, 0x33);
    // Sixty counted bytes make a 65-byte frame, one byte past a single packet, so its byte 0 is 2.
    EXPECT_EQ(I2CWriteArray(r.link, 0xA2, 0x00, 60, big), 65);
    EXPECT_EQ(r.kit.sent[4].size(), 65u);
    EXPECT_EQ(r.kit.sent[4][0], 2);
}

// The read routines hand on the read call's verdict: a whole reply under ignore-acknowledge keeps
// its values, a reply that lacks them never passes as data.
TEST(I2cRoutines, ReadsSayWhetherEveryValueCame) {
    const struct {
        const char* name;
        Bytes reply;
        TAdapterStatus status;
        bool complete;
        Bytes buffer;
    } cases[] = {
        {"whole", {0x00, 0x12, 0x34}, 0, true, {0x00, 0x12, 0x34}},
        {"whole with status 11", {0x0B, 0x12, 0x34}, 11, true, {0x0B, 0x12, 0x34}},
        {"one value short", {0x00, 0x12}, 255, false, {0xFF, 0x00, 0x00}},
        {"status 1 alone", {0x01}, 1, false, {0x01, 0x00, 0x00}},
    };
    // Even when the reply is short, the buffer is the status plus two values. A short reply with
    // status 0 becomes status 255 with zeroed values. A failing status that comes alone, such as
    // 1, is kept.
    for (const auto& c : cases) {
        RecordingLink r;
        r.kit.replies = {c.reply};
        Bytes buffer;
        const ReadResult result = I2CReadArray(r.link, 0x41, 0x02, 2, buffer);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.complete, c.complete) << c.name;
        EXPECT_EQ(buffer, c.buffer) << c.name;
    }
}

// A count of 0, a count over 496, or a count larger than the data given is refused for a write,
// and so is a read count outside 0 to 65535. Nothing goes out. Each refusal sets FrameRefused and
// sends the host one message, which makes five here.
TEST(I2cRoutines, RefusedCountsSendNothing) {
    RecordingLink r;
    const Bytes data(600, 0);
    EXPECT_EQ(I2CWriteArray(r.link, 0xA0, 0, 0, data), 0);
    EXPECT_EQ(I2CWriteArray(r.link, 0xA0, 0, 497, data), 0);
    EXPECT_EQ(I2CWriteArray(r.link, 0xA0, 0, 10, std::span(data).first(8)), 0);
    Bytes buffer;
    EXPECT_EQ(I2CReadArray(r.link, 0xA0, 0, -1, buffer), 255);
    EXPECT_EQ(I2CReadArray(r.link, 0xA0, 0, 65536, buffer), 255);
    EXPECT_TRUE(r.kit.sent.empty());
    EXPECT_EQ(r.link.lastError(), LinkError::FrameRefused);
    EXPECT_EQ(r.host.messages.size(), 5u);
    // The largest block still goes out.
    EXPECT_EQ(I2CWriteArray(r.link, 0xA0, 0, 496, data), 501);
}

// The first reply byte is the result, and a trailing pad byte changes nothing. With no reply the
// result is 255.
TEST(Transaction, AWriteIsAnsweredByItsStatusByte) {
    const struct {
        const char* name;
        std::vector<Bytes> replies;
        TAdapterStatus expected;
    } cases[] = {
        {"status byte alone", {{0x00}}, 0},
        {"status byte and a pad byte", {{0x00, 0x00}}, 0},
        {"refused data byte", {{0x02}}, 2},
        {"no reply", {}, 255},
    };
    for (const auto& c : cases) {
        RecordingLink r;
        r.kit.replies.assign(c.replies.begin(), c.replies.end());
        const Bytes data = {0x06, 0x59};
        EXPECT_EQ(writeTransaction(r.link, Frame::i2cWrite(0xC0, data)), c.expected) << c.name;
    }
    RecordingLink r;
    // When no reply comes, a third argument of 170 is returned in place of 255.
    EXPECT_EQ(writeTransaction(r.link, Frame::i2cWrite(0xC0, Bytes{0x06}), 170), 170);
}

// A read counts as complete only when the status and both data bytes arrive. Under
// ignore-acknowledge, status 11 with full data is also complete. A status of 0 with too little
// data is reported as 255, and the reply is rewritten as FF 00 00.
TEST(Transaction, AReadDeliversItsDataWhenEveryByteCame) {
    const struct {
        const char* name;
        std::vector<Bytes> replies;
        TAdapterStatus status;
        bool complete;
        Bytes reply;
    } cases[] = {
        {"whole reply", {{0x00, 0x11, 0x22}}, 0, true, {0x00, 0x11, 0x22}},
        {"whole reply under ignore-ack", {{0x0B, 0x11, 0x22}}, 11, true, {0x0B, 0x11, 0x22}},
        {"failure with status alone", {{0x01}}, 1, false, {0x01, 0x00, 0x00}},
        {"status 0 without data", {{0x00}}, 255, false, {0xFF, 0x00, 0x00}},
        {"status 0 with half the data", {{0x00, 0x11}}, 255, false, {0xFF, 0x00, 0x00}},
        {"no reply", {}, 255, false, {0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        RecordingLink r;
        r.kit.replies.assign(c.replies.begin(), c.replies.end());
        Bytes reply;
        const ReadResult result = readTransaction(r.link, Frame::i2cRead(0xA1, 2), 2, reply);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.complete, c.complete) << c.name;
        EXPECT_EQ(reply, c.reply) << c.name;
    }
}
