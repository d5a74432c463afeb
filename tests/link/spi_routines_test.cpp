// The six SPI routines: exact frames, results and packet counts, and replies that do not bring
// the bytes used.

#include "link/Frames.h"
#include "link/SpiRoutines.h"
#include "support/RecordingKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <optional>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Fills n bytes rising by one from `from`. The bytes wrap, so counting(256) runs 0 to 255, and
// counting(256, 7) runs 7 to 255 and then 0 to 6.
Bytes counting(std::size_t n, std::uint8_t from = 0) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

// head is taken by value, so a caller can pass a brace list as the frame header and get it back
// with tail appended.
Bytes concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

TEST(SpiRoutines, ExactFramesAndResults) {
    const Bytes eight = counting(8, 0xA0);
    struct Case {
        const char* name;
        // Each case keeps its own result column, so one table can hold routines that return a
        // status, a sent byte count or a read count.
        std::function<int(AdapterLink&, Bytes&)> call; // the routine's result or shown status
        Bytes reply;                                   // what the adapter answers
        Bytes frame;
        int result;
        Bytes buffer; // ReceiveBuffer afterwards
    } cases[] = {
        {"SPI_WriteByteOC",
         [](AdapterLink& l, Bytes& b) { return SPI_WriteByteOC(l, 0x06, 0x02, 0x10, 0xAB, b); },
         {0x00, 0x02},
         {0x01, 0x63, 0x00, 0x03, 0x06, 0x02, 0x10, 0xAB},
         Status::SpiTransmissionComplete,
         {0x00, 0x02}},
        {"SPI_ReadArray 16",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArray(l, 0x03, 0x20, 16, b); },
         counting(18, 0x40),
         {0x01, 0x61, 0x00, 0x12, 0x03, 0x20},
         0,
         counting(18, 0x40)},
        {"SPI_ReadArrayDB 256",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArrayDB(l, 0x03, 0x12, 0x00, 2, 256, b); },
         counting(256),
         {0x01, 0x62, 0x00, 0x03, 0x01, 0x00, 0x03, 0x12, 0x00},
         9,
         counting(256)},
        {"SPI_ReadArrayTB 256",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArrayTB(l, 0x03, 0x012300, 3, 256, b); },
         counting(256, 7),
         {0x01, 0x62, 0x00, 0x04, 0x01, 0x00, 0x03, 0x01, 0x23, 0x00},
         0,
         counting(256, 7)},
        {"SPI_WriteArrayOC 8",
         [&eight](AdapterLink& l, Bytes& b) {
             // Only the sent count is compared here. For 8 data bytes it is the whole 15-byte
             // frame: seven header bytes plus the data.
             return SPI_WriteArrayOC(l, 0x06, 0x02, 0x40, 8, eight, b).sent;
         },
         {0x00, 0x00},
         concat({0x01, 0x63, 0x00, 0x0A, 0x06, 0x02, 0x40}, eight),
         15,
         {0x00, 0x00}},
        {"SPI_WriteArrayOC 494: 501 bytes, packet count 8",
         [](AdapterLink& l, Bytes& b) {
             return SPI_WriteArrayOC(l, 0x06, 0x02, 0x00, 494, Bytes(494, 0x5A), b).sent;
         },
         {0x00, 0x00},
         concat({0x08, 0x63, 0x01, 0xF0, 0x06, 0x02, 0x00}, Bytes(494, 0x5A)),
         501,
         {0x00, 0x00}},
        {"SPI_Write 60: 64 bytes, one packet",
         [](AdapterLink& l, Bytes&) { return SPI_Write(l, 60, Bytes(60, 0x11)); },
         {0x00},
         concat({0x01, 0x60, 0x00, 0x3C}, Bytes(60, 0x11)),
         1,
         {}},
        {"SPI_Write 61: 65 bytes, two packets",
         [](AdapterLink& l, Bytes&) { return SPI_Write(l, 61, Bytes(61, 0x22)); },
         {0x00},
         concat({0x02, 0x60, 0x00, 0x3D}, Bytes(61, 0x22)),
         1,
         {}},
        {"SPI_Write 296: a 300-byte frame counts as sent",
         [](AdapterLink& l, Bytes&) { return SPI_Write(l, 296, Bytes(296, 0x33)); },
         {0x00},
         concat({0x05, 0x60, 0x01, 0x28}, Bytes(296, 0x33)),
         1,
         {}},
        {"SPI_Write of one opcode (write enable)",
         [](AdapterLink& l, Bytes&) { return SPI_Write(l, 1, Bytes{0x06}); },
         {0x00},
         {0x01, 0x60, 0x00, 0x01, 0x06},
         1,
         {}},
    };
    for (auto& c : cases) {
        // A fresh RecordingLink for each case holds exactly one queued reply, so sent holds only
        // this case's frame.
        RecordingLink r;
        r.kit.replies.push_back(c.reply);
        Bytes buffer;
        EXPECT_EQ(c.call(r.link, buffer), c.result) << c.name;
        ASSERT_EQ(r.kit.sent.size(), 1u) << c.name;
        EXPECT_EQ(r.kit.sent[0], c.frame) << c.name;
        // Byte 0 of every frame must be packetCount of the frame's length. The cases pin it: 64
        // bytes give 1, 65 give 2, 300 give 5 and 501 give 8.
        EXPECT_EQ(r.kit.sent[0][0], packetCount(c.frame.size())) << c.name;
        EXPECT_EQ(buffer, c.buffer) << c.name;
        EXPECT_TRUE(r.host.messages.empty()) << c.name;
    }
}

TEST(SpiFrames, ConfigurationAndPageWriteFrames) {
    EXPECT_EQ(Frame::spiSetClock(4), (Bytes{0x01, 0x64, 0x04}));
    EXPECT_EQ(Frame::spiSetMode(0), (Bytes{0x01, 0x65, 0xD0}));
    EXPECT_EQ(Frame::spiSetMode(3), (Bytes{0x01, 0x65, 0xDC}));
    EXPECT_EQ(Frame::command(Cmd::SpiGetConfig), (Bytes{0x01, 0x66}));
    // A 256-byte page with a three-byte address: 265 bytes, five packets, Count = page + 4.
    const Bytes page = concat({0x02, 0x01, 0x23, 0x00}, Bytes(256, 0xEE));
    // The frame is packet count, 0x63, a two-byte count, the opcode 0x06 and then the page. Here
    // the count is 0x0104, or 260, the page's length.
    const TAdapterFrame frame = Frame::spiWriteAfterOpcode(0x06, page);
    // 265 is the five header bytes plus the 260-byte page, and byte 0 says five packets.
    ASSERT_EQ(frame.size(), 265u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 9),
              (Bytes{0x05, 0x63, 0x01, 0x04, 0x06, 0x02, 0x01, 0x23, 0x00}));
    // The read of the status register.
    const Bytes rdsr{0x05, 0xFF};
    // An exchange frame is 0x61, the two-byte count and then the bytes to clock out, here the
    // opcode 0x05 followed by 0xFF.
    EXPECT_EQ(Frame::spiExchange(2, rdsr), (Bytes{0x01, 0x61, 0x00, 0x02, 0x05, 0xFF}));
}

// Replies that do not bring the bytes the caller uses are reported as a frame not sent, and the
// caller's buffer keeps what it held.
TEST(SpiRoutines, ShortAndEmptyRepliesAreNeverData) {
    // Every failed read must leave these 300 bytes untouched, so any write to the buffer shows up
    // in the comparison.
    const Bytes stale(300, 0xEE);
    struct Case {
        const char* name;
        std::function<int(AdapterLink&, Bytes&)> read;
        std::size_t replyLength; // a full reply
        int failed;
    } cases[] = {
        {"SPI_ReadArray",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArray(l, 0x03, 0x00, 16, b); }, 18, 255},
        {"SPI_ReadArrayDB",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArrayDB(l, 0x03, 0x00, 0x00, 2, 32, b); },
         32, 0},
        {"SPI_ReadArrayTB",
         [](AdapterLink& l, Bytes& b) { return SPI_ReadArrayTB(l, 0x03, 0x100, 3, 64, b); }, 64,
         170},
    };
    for (auto& c : cases) {
        // Three replies that never bring every byte used: none at all, one byte short of a full
        // reply, and a single byte. Each must give the case's failed value.
        for (const std::size_t got : {std::size_t{0}, c.replyLength - 1, std::size_t{1}}) {
            RecordingLink r;
            r.kit.replies.push_back(Bytes(got, 0x00));
            Bytes buffer = stale;
            EXPECT_EQ(c.read(r.link, buffer), c.failed) << c.name << " with " << got;
            EXPECT_EQ(buffer, stale) << c.name << " with " << got;
        }
        // No reply at all (the transfer fails) and no adapter: the same.
        RecordingLink none;
        Bytes buffer = stale;
        EXPECT_EQ(c.read(none.link, buffer), c.failed) << c.name;
        EXPECT_EQ(buffer, stale);
        none.link.clearActiveDevice();
        EXPECT_EQ(c.read(none.link, buffer), c.failed) << c.name;
        EXPECT_EQ(buffer, stale);
        EXPECT_EQ(none.host.messages.back(), "No Hardware connected");
    }
}

// The adapter answers every 0x63 frame with two bytes: a write whose answer timed out or came
// short did not happen as sent, whatever the bytes of a whole answer say.
TEST(SpiRoutines, WritesCountAsDoneOnlyWhenBothAnswerBytesCame) {
    const struct {
        const char* name;
        std::optional<Bytes> answer; // none: the read times out
        TAdapterStatus status;
        std::size_t frames; // after a failed answer the link's 0xF0 goes before the second frame
    } cases[] = {
        {"two bytes", Bytes{0x12, 0x34}, Status::SpiTransmissionComplete, 2},
        {"two bytes FF", Bytes{0xFF, 0xFF}, Status::SpiTransmissionComplete, 2},
        {"one byte", Bytes{0x00}, Status::HardwareNotDetected, 3},
        {"an empty answer", Bytes{}, Status::HardwareNotDetected, 3},
        {"no answer: timed out", std::nullopt, Status::HardwareNotDetected, 3},
    };
    for (const auto& c : cases) {
        RecordingLink r;
        // The answer is queued twice, once for SPI_WriteByteOC and once for SPI_WriteArrayOC. With
        // no answer queued, both reads time out.
        if (c.answer) {
            r.kit.replies.push_back(*c.answer);
            r.kit.replies.push_back(*c.answer);
        }
        Bytes buffer;
        EXPECT_EQ(SPI_WriteByteOC(r.link, 0x06, 0x02, 0x00, 0x55, buffer), c.status) << c.name;
        // Even a failed write leaves a two-byte buffer behind, so callers can always index both
        // answer bytes.
        EXPECT_EQ(buffer.size(), 2u) << c.name;
        const SpiWriteResult page = SPI_WriteArrayOC(r.link, 0x06, 0x02, 0x00, 4, Bytes(4), buffer);
        EXPECT_EQ(page.status, c.status) << c.name;
        // 11 is the seven header bytes plus the 4 data bytes. It counts what went out, whether or
        // not the answer came.
        EXPECT_EQ(page.sent, 11) << c.name; // the frame itself went whole
        EXPECT_EQ(r.kit.sent.size(), c.frames) << c.name;
    }
    RecordingLink empty;
    // No reply is queued for this link.
    EXPECT_EQ(SPI_Write(empty.link, 1, Bytes{0x04}), 0); // no answer byte came: 0 read
}

TEST(SpiRoutines, NoAdapterReportsAFrameNotSent) {
    RecordingLink r;
    // Clearing the active device makes every routine fail before sending anything, so sent stays
    // empty.
    r.link.clearActiveDevice();
    Bytes buffer{1, 2, 3};
    EXPECT_EQ(SPI_WriteByteOC(r.link, 0x06, 0x02, 0x10, 0xAB, buffer), Status::HardwareNotDetected);
    // With no adapter, SPI_WriteByteOC overwrites the buffer with 0xFF and 0x00, whatever it held
    // before.
    EXPECT_EQ(buffer, (Bytes{0xFF, 0x00}));
    const SpiWriteResult array = SPI_WriteArrayOC(r.link, 0x06, 0x02, 0x10, 4, Bytes(4), buffer);
    EXPECT_EQ(array.sent, 0);
    EXPECT_EQ(array.status, Status::HardwareNotDetected);
    EXPECT_EQ(SPI_Write(r.link, 1, Bytes{0x06}), 255);
    // Each of the three failed calls posts one message to the host.
    EXPECT_EQ(r.host.messages.size(), 3u);
    EXPECT_TRUE(r.kit.sent.empty());
}

TEST(SpiRoutines, CountsBeyondTheFrameBufferAreRefusedUnsent) {
    RecordingLink r;
    Bytes buffer;
    // 498 data bytes plus the four header bytes make a 502-byte frame. That is one more than the
    // 501-byte frame SPI_WriteArrayOC sends for 494 bytes.
    EXPECT_EQ(SPI_Write(r.link, 498, Bytes(498)), 255);
    EXPECT_EQ(SPI_Write(r.link, 10, Bytes(9)), 255); // fewer data bytes than the count
    // 495 data bytes plus seven header bytes also make 502. The routine sends nothing and sets the
    // first buffer byte to 255.
    EXPECT_EQ(SPI_WriteArrayOC(r.link, 6, 2, 0, 495, Bytes(495), buffer).sent, 0);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_TRUE(r.kit.sent.empty());
    EXPECT_EQ(r.link.lastError(), LinkError::FrameRefused);
    // Each of the three refusals posts one message to the host and records FrameRefused as the
    // last error.
    EXPECT_EQ(r.host.messages.size(), 3u);
}
