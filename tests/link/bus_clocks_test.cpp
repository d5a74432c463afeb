// BusClocks: how long each kind of frame keeps the bus busy at the clocks learnt, and which
// frames and answers teach it those clocks.

#include "link/BusTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {
// One thing the link saw: a frame it sent, or an answer it took for a frame of `command`. Only
// the first `length` bytes reach BusClocks, so a cut frame still has bytes behind its end.
struct Step {
    bool answer;
    std::uint8_t command;
    Bytes bytes;
    std::size_t length;
};

Step sent(Bytes frame) {
    const std::size_t length = frame.size();
    return {false, 0, std::move(frame), length};
}
Step sentFirst(std::size_t length, Bytes frame) {
    return {false, 0, std::move(frame), length};
}
Step answer(std::uint8_t command, Bytes bytes) {
    const std::size_t length = bytes.size();
    return {true, command, std::move(bytes), length};
}
Step answerFirst(std::uint8_t command, std::size_t length, Bytes bytes) {
    return {true, command, std::move(bytes), length};
}

BusClocks learnt(const std::vector<Step>& steps) {
    BusClocks clocks;
    for (const Step& step : steps) {
        const std::span<const std::uint8_t> bytes(step.bytes.data(), step.length);
        if (step.answer)
            clocks.answered(step.command, bytes);
        else
            clocks.sent(bytes);
    }
    return clocks;
}

// Both clocks set by the frames that set them: I2C dividers `high` and `low`, SPI clock `code`.
std::vector<Step> setClocks(std::uint8_t high, std::uint8_t low, std::uint8_t code) {
    return {sent({0x01, 0x90, high, low}), sent({0x01, 0x64, code})};
}

// `header` followed by `count` data bytes.
Bytes frame(Bytes header, std::size_t count = 0) {
    header.resize(header.size() + count, 0x5A);
    return header;
}
} // namespace

// Bit times of 63.75 us at dividers 255/255, 2.5 us at 10/10, 0.875 us at 3/4; SPI bits of
// 0.25, 1, 4, 8 and 0.167 us at codes 0 to 4. Each row sets the clock the frame does not use to
// something else again, so a frame timed by the other bus's clock shows.
TEST(BusClocks, BusTimeOfEachFrameKind) {
    const struct {
        const char* name;
        std::vector<Step> clocks;
        Bytes frame;
        std::uint64_t us;
    } cases[] = {
        // (1 + 1) * 9 + (256 + 1) * 9 + 3 = 2,334 bits: 148,792.5 us
        {"0x40 writing 1, reading 256 at 255/255",
         setClocks(255, 255, 0),
         {0x01, 0x40, 0x00, 0x01, 0x01, 0x00, 0xA0, 0xA1, 0x05},
         148'793},
        // the same 2,334 bits at the slowest dividers, taken while no clock is known
        {"0x40 writing 1, reading 256, no clock known",
         {},
         {0x01, 0x40, 0x00, 0x01, 0x01, 0x00, 0xA0, 0xA1, 0x05},
         148'793},
        // (1 + 1) * 9 + (1 + 1) * 9 + 3 = 39 bits: 97.5 us
        {"0x40 writing 1, reading 1 at 10/10",
         setClocks(10, 10, 3),
         {0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x05},
         98},
        // (258 + 1) * 9 + 2 = 2,333 bits: 148,728.75 us
        {"0x00 of 258 bytes at 255/255", setClocks(255, 255, 0),
         frame({0x05, 0x00, 0x01, 0x02, 0xA0}, 258), 148'729},
        // (2 + 1) * 9 + 2 = 29 bits: 72.5 us
        {"0x01 of 2 bytes at 10/10", setClocks(10, 10, 3), frame({0x01, 0x01, 0x00, 0x02, 0xA0}, 2),
         73},
        // (300 + 1) * 9 + 2 = 2,711 bits: 172,826.25 us
        {"0x20 of 300 bytes at 255/255",
         setClocks(255, 255, 0),
         {0x01, 0x20, 0x01, 0x2C, 0xA1},
         172'827},
        // (2 + 1) * 9 + 2 = 29 bits: 25.375 us
        {"0x21 of 2 bytes at 3/4", setClocks(3, 4, 3), {0x01, 0x21, 0x00, 0x02, 0xA1}, 26},
        // 100 * 8 = 800 bits: 800 us
        {"0x60 of 100 bytes at 1 MHz", setClocks(10, 10, 1), frame({0x02, 0x60, 0x00, 0x64}, 100),
         800},
        // 800 bits: 200 us
        {"0x61 of 100 bytes at 4 MHz", setClocks(255, 255, 0), frame({0x02, 0x61, 0x00, 0x64}, 100),
         200},
        // 800 bits of 167 ns: 133.6 us
        {"0x61 of 100 bytes at 6 MHz", setClocks(255, 255, 4), frame({0x02, 0x61, 0x00, 0x64}, 100),
         134},
        // (3 + 256) * 8 = 2,072 bits: 16,576 us
        {"0x62 writing 3, reading 256 at 125 kHz", setClocks(10, 10, 3),
         frame({0x01, 0x62, 0x00, 0x03, 0x01, 0x00}, 3), 16'576},
        // the same 2,072 bits at the slowest SPI clock, taken while no clock is known
        {"0x62 writing 3, reading 256, no clock known",
         {},
         frame({0x01, 0x62, 0x00, 0x03, 0x01, 0x00}, 3),
         16'576},
        // (1 + 2) * 8 = 24 bits: 96 us
        {"0x62 writing 1, reading 2 at 250 kHz", setClocks(10, 10, 2),
         frame({0x01, 0x62, 0x00, 0x01, 0x00, 0x02}, 1), 96},
        // (259 + 2) * 8 = 2,088 bits (opcode, a byte's gap, 259 bytes): 16,704 us
        {"0x63 of 259 bytes at 125 kHz", setClocks(10, 10, 3),
         frame({0x05, 0x63, 0x01, 0x03, 0x06}, 259), 16'704},
        // adapter commands: no bus bits
        {"0xF7 status query", setClocks(255, 255, 3), {0x01, 0xF7}, 0},
        {"0x66 configuration query", setClocks(255, 255, 3), {0x01, 0x66}, 0},
        {"0x90 bit rate", setClocks(255, 255, 3), {0x01, 0x90, 0x0A, 0x0A}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(learnt(c.clocks).busTimeUs(c.frame), c.us) << c.name << ": bus time";
}

// Bit times: dividers H/L give (H + L) * 125 ns; SPI codes 0 to 4 give 250, 1,000, 4,000, 8,000
// and 167 ns. With nothing learnt, 255/255 (63,750 ns) and 125 kHz (8,000 ns).
TEST(BusClocks, ClocksLearntFromFramesAndAnswers) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::uint64_t i2cNs;
        std::uint64_t spiNs;
    } cases[] = {
        {"nothing learnt: the slowest clocks", {}, 63'750, 8'000},
        // The frames that set a clock.
        {"0x90 10/10", {sent({0x01, 0x90, 10, 10})}, 2'500, 8'000},
        {"0x90 3/4", {sent({0x01, 0x90, 3, 4})}, 875, 8'000},
        {"0x64 code 0", {sent({0x01, 0x64, 0})}, 63'750, 250},
        {"0x64 code 1", {sent({0x01, 0x64, 1})}, 63'750, 1'000},
        {"0x64 code 2", {sent({0x01, 0x64, 2})}, 63'750, 4'000},
        {"0x64 code 4", {sent({0x01, 0x64, 4})}, 63'750, 167},
        {"0x64 code 3 after code 0", {sent({0x01, 0x64, 0}), sent({0x01, 0x64, 3})}, 63'750, 8'000},
        // The answers that tell one.
        {"0xF7 answer 10/10, five bytes", {answer(0xF7, {10, 10, 1, 1, 0})}, 2'500, 8'000},
        {"0xF7 answer 3/4, four bytes", {answer(0xF7, {3, 4, 0, 1})}, 875, 8'000},
        {"0x66 answer code 0, mode 0", {answer(0x66, {0x00})}, 63'750, 250},
        {"0x66 answer code 1, mode 1", {answer(0x66, {0x05})}, 63'750, 1'000},
        {"0x66 answer code 2, mode 2, of two bytes", {answer(0x66, {0x0A, 0x00})}, 63'750, 4'000},
        {"0x66 answer 6 MHz: taken as 4 MHz", {answer(0x66, {0x10})}, 63'750, 250},
        {"0x66 answer 6 MHz, mode 3: taken as 4 MHz", {answer(0x66, {0x1C})}, 63'750, 250},
        // A later clock replaces an earlier one, slower or faster.
        {"0x90 fast, then slow",
         {sent({0x01, 0x90, 10, 10}), sent({0x01, 0x90, 100, 100})},
         25'000,
         8'000},
        {"0x90 slow, then fast",
         {sent({0x01, 0x90, 100, 100}), sent({0x01, 0x90, 10, 10})},
         2'500,
         8'000},
        {"0xF7 answer fast, then slow",
         {answer(0xF7, {10, 10, 1, 1, 0}), answer(0xF7, {100, 100, 1, 1, 0})},
         25'000,
         8'000},
        {"0xF7 answer slow, then fast",
         {answer(0xF7, {100, 100, 1, 1, 0}), answer(0xF7, {10, 10, 1, 1, 0})},
         2'500,
         8'000},
        {"0x64 fast, then slow", {sent({0x01, 0x64, 0}), sent({0x01, 0x64, 2})}, 63'750, 4'000},
        {"0x64 slow, then fast", {sent({0x01, 0x64, 2}), sent({0x01, 0x64, 4})}, 63'750, 167},
        {"0x66 answer fast, then slow",
         {answer(0x66, {0x00}), answer(0x66, {0x02})},
         63'750,
         4'000},
        {"0x66 answer slow, then fast", {answer(0x66, {0x02}), answer(0x66, {0x10})}, 63'750, 250},
        {"0x90, then an 0xF7 answer",
         {sent({0x01, 0x90, 10, 10}), answer(0xF7, {100, 100, 1, 1, 0})},
         25'000,
         8'000},
        {"0x66 answer, then 0x64", {answer(0x66, {0x02}), sent({0x01, 0x64, 1})}, 63'750, 1'000},
        // Clocks that do not exist leave the clock as it was.
        {"0x90 0/0 after 10/10",
         {sent({0x01, 0x90, 10, 10}), sent({0x01, 0x90, 0, 0})},
         2'500,
         8'000},
        {"0x90 0/0 with nothing known", {sent({0x01, 0x90, 0, 0})}, 63'750, 8'000},
        {"0xF7 answer 0/0 after 10/10",
         {sent({0x01, 0x90, 10, 10}), answer(0xF7, {0, 0, 1, 1, 0})},
         2'500,
         8'000},
        {"0x64 code 5 after code 1", {sent({0x01, 0x64, 1}), sent({0x01, 0x64, 5})}, 63'750, 1'000},
        {"0x64 code 0xFF after code 2",
         {sent({0x01, 0x64, 2}), sent({0x01, 0x64, 0xFF})},
         63'750,
         4'000},
        // Frames and answers of other commands teach nothing, nor does one clock's step set the
        // other.
        {"0xF0 answer", {answer(0xF0, {10, 10})}, 63'750, 8'000},
        {"0x44 answer", {answer(0x44, {0x00, 0x00})}, 63'750, 8'000},
        {"an answer taken for 0x64", {answer(0x64, {0x00})}, 63'750, 8'000},
        {"0x61 answer", {answer(0x61, {0x00, 0x00})}, 63'750, 8'000},
        {"0xF7 answer 1/1 leaves the SPI clock", {answer(0xF7, {1, 1, 0, 0, 0})}, 250, 8'000},
        {"0x66 answer code 2 leaves the dividers", {answer(0x66, {0x0A, 0x0A})}, 63'750, 4'000},
        {"0x01 write frame", {sent({0x01, 0x01, 0x00, 0x01, 0xA0, 0x55})}, 63'750, 8'000},
        {"0x60 write frame", {sent({0x01, 0x60, 0x00, 0x01, 0xAA})}, 63'750, 8'000},
        // Frames and answers too short for their clock bytes.
        {"0x90 cut after SCLH", {sentFirst(3, {0x01, 0x90, 10, 10})}, 63'750, 8'000},
        {"0x64 cut after the command", {sentFirst(2, {0x01, 0x64, 0})}, 63'750, 8'000},
        {"0xF7 answer of one byte", {answerFirst(0xF7, 1, {10, 10, 1, 1, 0})}, 63'750, 8'000},
        {"0x66 answer of no byte", {answerFirst(0x66, 0, {0x00})}, 63'750, 8'000},
    };
    for (const auto& c : cases) {
        const BusClocks clocks = learnt(c.steps);
        EXPECT_EQ(clocks.i2cBitNs(), c.i2cNs) << c.name << ": I2C bit time";
        EXPECT_EQ(clocks.spiBitNs(), c.spiNs) << c.name << ": SPI bit time";
    }
}
