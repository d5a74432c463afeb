// One suite for every MemoryDevice: each implementation joins it with a bench (the device on a
// simulated chip, and the chip's array to check against) per chip it serves. The I2C memories
// take part with every size the memory windows offer, the SPI memories with every chip the
// simulator knows; their frames follow in their own tests.

#include "devices/I2cMemory.h"
#include "devices/SpiMemoryDevice.h"
#include "emulator/SerialMemory.h"
#include "emulator/SimulatedKit.h"
#include "emulator/SpiMemory.h"
#include "emulator/VirtualClock.h"
#include "link/Clock.h"
#include "support/FrameHex.h"
#include "support/TestLinkHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>

namespace {

// A memory chip on the simulated adapter, reached through a MemoryDevice.
class MemoryBench {
public:
    // Virtual because each bench is owned through unique_ptr<MemoryBench>, and both benches reset
    // the program clock in their destructors.
    virtual ~MemoryBench() = default;
    virtual MemoryDevice& device() = 0;
    // The chip's own array.
    virtual std::vector<std::uint8_t>& contents() = 0;
    // The largest page one write may carry, and the write cycle to wait after it.
    virtual std::size_t pageSize() const = 0;
    virtual std::uint32_t writeTimeMs() const = 0;
    // The next reply from the adapter lacks its last byte.
    virtual void shortenNextReply() = 0;
    // The device's settings no longer reach any chip.
    virtual void lookElsewhere() = 0;
};

// One parameter of the suite: name becomes the test-name suffix, size is the geometry the device
// must report, and make builds a fresh bench for each test.
struct DeviceCase {
    std::string name;
    std::size_t size;
    std::function<std::unique_ptr<MemoryBench>()> make;
};

// Lets gtest print a failing parameter by its chip name rather than its bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

// An I2C memory at 0x50 (device address A0) on one simulated adapter.
class I2cBench : public MemoryBench {
public:
    // Order matters: the program clock is switched to the simulated one first, then the adapter is
    // added and the link brought up, and only then is the chip attached and the device made.
    I2cBench(const char* model, bool split) {
        setProgramClock(&clock); // the write-time waits pass on the simulated clock
        kit.addAdapter({});
        window.start();
        kit.sync();
        window.runPosted();
        // Dereferenced without a check, so model must name one of memoryTypes().
        const MemoryType& type = *findMemoryType(model);
        // The chip answers at 7-bit address 0x50, which the device reaches as 0xA0, that address
        // shifted left one bit.
        chip = &kit.adapter(0).i2c().add(0x50, std::make_unique<SerialMemory>(type, clock));
        memory = std::make_unique<I2cMemory>(link, I2cMemory::geometryFor(type.size, split));
        memory->setDeviceAddress(0xA0);
        memory->setSplit(split);
        // Cleared so each test's frame log holds only the frames of its own calls.
        kit.frameLog().clear();
    }

    // The clock is a member and dies with the bench, so the program clock must not keep pointing
    // at it.
    ~I2cBench() override { setProgramClock(nullptr); }

    MemoryDevice& device() override { return *memory; }
    std::vector<std::uint8_t>& contents() override { return chip->contents(); }
    // A chip type with no page size of its own is written one device block at a time.
    std::size_t pageSize() const override {
        return chip->type().pageSize ? chip->type().pageSize : memory->geometry().blockSize;
    }
    // Rounds the write cycle up to whole milliseconds: 5000 µs gives 5, and 1500 µs gives 2.
    std::uint32_t writeTimeMs() const override { return (chip->type().writeCycleUs + 999) / 1000; }
    void shortenNextReply() override { kit.injectFault(0, Fault::ShortIn); }
    // No chip answers device address 0x10.
    void lookElsewhere() override { memory->setDeviceAddress(0x10); }

    // Declaration order is construction order: the clock before the kit, kit and host before the
    // link, and the link before the window.
    VirtualClock clock;
    SimulatedKit kit{clock};
    TestLinkHost host;
    AdapterLink link{kit, host};
    TestWindow window{link, host};
    SerialMemory* chip = nullptr;
    std::unique_ptr<I2cMemory> memory;
};

std::vector<DeviceCase> i2cCases() {
    std::vector<DeviceCase> cases;
    for (const MemoryType& type : memoryTypes()) {
        // The 24LC515 is reached whole only with its split on.
        const std::string name(type.name);
        // The name is captured as a std::string so its c_str stays valid whenever the case builds
        // a bench; the split flag comes from the type.
        cases.push_back({name, type.size, [name, split = type.splitHalves] {
                             return std::make_unique<I2cBench>(name.c_str(), split);
                         }});
    }
    return cases;
}

// An SPI memory in the first socket of one simulated adapter. SPI has no device address: with
// the adapter gone no frame goes out, which is what "no chip there" comes to.
class SpiBench : public MemoryBench {
public:
    explicit SpiBench(const char* model) {
        setProgramClock(&clock);
        kit.addAdapter({});
        window.start();
        kit.sync();
        window.runPosted();
        const SpiMemoryType& type = *findSpiMemoryType(model);
        // Added to adapter 0's SPI firmware; the device reaches it over the same link, with no
        // opcodes of its own given.
        chip = &kit.adapter(0).firmware().spi().add(std::make_unique<SpiMemory>(type, clock));
        memory = std::make_unique<SpiMemoryDevice>(link, SpiMemoryDevice::geometryFor(type.size));
        kit.frameLog().clear();
    }
    ~SpiBench() override { setProgramClock(nullptr); }

    MemoryDevice& device() override { return *memory; }
    std::vector<std::uint8_t>& contents() override { return chip->contents(); }
    std::size_t pageSize() const override { return chip->type().pageSize; }
    // Rounded up to whole milliseconds, like the I2C bench.
    std::uint32_t writeTimeMs() const override { return (chip->type().writeUs + 999) / 1000; }
    void shortenNextReply() override { kit.injectFault(0, Fault::ShortIn); }
    void lookElsewhere() override { kit.injectFault(0, Fault::ShortOut, true); }

    VirtualClock clock;
    SimulatedKit kit{clock};
    TestLinkHost host;
    AdapterLink link{kit, host};
    TestWindow window{link, host};
    SpiMemory* chip = nullptr;
    std::unique_ptr<SpiMemoryDevice> memory;
};

std::vector<DeviceCase> spiCases() {
    std::vector<DeviceCase> cases;
    for (const SpiMemoryType& type : spiMemoryTypes()) {
        const std::string name(type.name);
        cases.push_back(
            {name, type.size, [name] { return std::make_unique<SpiBench>(name.c_str()); }});
    }
    return cases;
}

// A repeatable pseudo-random fill: the seed is scrambled once, then each byte is bits 16 to 23 of
// the next step of a linear congruential generator. Different seeds give different images, and
// every run gives the same ones.
std::vector<std::uint8_t> pattern(std::size_t n, unsigned seed) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = seed * 2654435761u + 7;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

class MemoryDeviceSuite : public ::testing::TestWithParam<DeviceCase> {
protected:
    // A new bench per test, so no chip contents or injected replies carry over.
    void SetUp() override { bench = GetParam().make(); }
    MemoryDevice& device() { return bench->device(); }
    const MemoryGeometry& geometry() { return device().geometry(); }

    std::unique_ptr<MemoryBench> bench;
};

// Checks the reported geometry: the case's size, the chip's array size, blocks of 1 to 256 bytes
// that tile the whole chip, and no reach problem over the full range at the bench's settings.
TEST_P(MemoryDeviceSuite, GeometryCoversTheChip) {
    EXPECT_EQ(geometry().size, GetParam().size);
    EXPECT_EQ(geometry().size, bench->contents().size());
    ASSERT_GT(geometry().blockSize, 0u);
    EXPECT_LE(geometry().blockSize, 256u);
    EXPECT_EQ(geometry().blocks() * geometry().blockSize, geometry().size);
    EXPECT_EQ(device().reachProblem(0, geometry().size - 1), "");
}

// Fills the chip directly, then reads it back block by block through the device; the block index
// goes with any failure.
TEST_P(MemoryDeviceSuite, ReadsEveryBlock) {
    const auto data = pattern(geometry().size, 1);
    bench->contents() = data;
    std::vector<std::uint8_t> block(geometry().blockSize);
    for (std::size_t k = 0; k < geometry().blocks(); ++k) {
        const std::size_t first = k * geometry().blockSize;
        const ReadResult result = device().read(first, block);
        ASSERT_EQ(result.status, Status::Success) << "block " << k;
        ASSERT_TRUE(result.complete) << "block " << k;
        ASSERT_TRUE(std::equal(block.begin(), block.end(), data.begin() + first)) << "block " << k;
    }
}

// Writes the image one page at a time, waiting the chip's write cycle after each, then compares
// the chip's whole array.
TEST_P(MemoryDeviceSuite, WritesEveryPage) {
    const auto data = pattern(geometry().size, 2);
    const std::size_t page = bench->pageSize();
    for (std::size_t a = 0; a < data.size(); a += page) {
        ASSERT_EQ(device().writePage(a, std::span(data).subspan(a, page)), Status::Success)
            << "page at " << a;
        device().waitWriteTime(bench->writeTimeMs());
    }
    EXPECT_EQ(bench->contents(), data);
}

// Edge addresses for n = 512 and b = 256 are 0, 255, 256, 255, 256 and 511; b % n is b for chips
// with several blocks, and 0 when one block covers the chip.
TEST_P(MemoryDeviceSuite, SingleBytesAtTheEdges) {
    const std::size_t n = geometry().size;
    const std::size_t b = geometry().blockSize;
    for (const std::size_t a : {std::size_t{0}, b - 1, b % n, n / 2 - 1, n / 2, n - 1}) {
        // a * 7 + 3 truncated to a byte: for example, 511 gives 3580, which is 0xDFC, and so 0xFC.
        const auto value = static_cast<std::uint8_t>(a * 7 + 3);
        ASSERT_EQ(device().writePage(a, std::span(&value, 1)), Status::Success) << a;
        device().waitWriteTime(bench->writeTimeMs());
        EXPECT_EQ(bench->contents()[a], value) << a;
        // Changing the chip behind the device's back proves the read comes from the chip, not from
        // the value just written.
        bench->contents()[a] = static_cast<std::uint8_t>(~value);
        std::uint8_t read = 0;
        const ReadResult result = device().read(a, std::span(&read, 1));
        EXPECT_EQ(result.status, Status::Success) << a;
        EXPECT_TRUE(result.complete) << a;
        EXPECT_EQ(read, static_cast<std::uint8_t>(~value)) << a;
    }
}

// The block is prefilled with 0x5A, so a zeroed buffer can be told from an untouched one or from
// partial data.
TEST_P(MemoryDeviceSuite, AShortReplyIsNeverData) {
    bench->contents() = pattern(geometry().size, 3);
    std::vector<std::uint8_t> block(geometry().blockSize, 0x5A);
    bench->shortenNextReply();
    const ReadResult result = device().read(0, block);
    EXPECT_FALSE(result.complete);
    EXPECT_NE(result.status, Status::Success);
    EXPECT_EQ(block, std::vector<std::uint8_t>(block.size(), 0));
}

// Both a read and a one-byte write must fail once the device's settings reach no chip.
TEST_P(MemoryDeviceSuite, NoChipThereIsAFailure) {
    bench->lookElsewhere();
    std::vector<std::uint8_t> block(geometry().blockSize);
    const ReadResult result = device().read(0, block);
    EXPECT_NE(result.status, Status::Success);
    EXPECT_FALSE(result.complete);
    const std::uint8_t byte = 0;
    EXPECT_NE(device().writePage(0, std::span(&byte, 1)), Status::Success);
}

// The two instantiations run the same tests over every I2C type and every SPI chip, each test
// named after its chip.
INSTANTIATE_TEST_SUITE_P(I2c, MemoryDeviceSuite, ::testing::ValuesIn(i2cCases()),
                         [](const auto& param) { return param.param.name; });
INSTANTIATE_TEST_SUITE_P(Spi, MemoryDeviceSuite, ::testing::ValuesIn(spiCases()),
                         [](const auto& param) { return param.param.name; });

// The I2C memories' frames and address rules.
class I2cMemoryFrames : public ::testing::Test {
protected:
    // A fresh bench per call; the address replaces the bench's 0xA0 before the action, and only
    // the outgoing frames are returned.
    std::vector<Bytes> run(const char* model, bool split, std::uint8_t address,
                           const std::function<void(I2cMemory&)>& action) {
        I2cBench bench(model, split);
        bench.memory->setDeviceAddress(address);
        action(*bench.memory);
        return bench.kit.frameLog().outFrames();
    }
};

// In the expected frames, the device address carries the high address bits. 24LC04 at A4 reading
// 0x1FF puts bit 8 into it as A4 | 02 = A6, read as A7, with FF as the low byte. 24LC515 at A2
// reading 0x8001 takes A2 | 08 = AA for the upper half and sends 00 01. With split off, 0x8000
// stays A0 80 00.
TEST_F(I2cMemoryFrames, EachAddressingRule) {
    std::uint8_t byte = 0;
    const std::uint8_t value = 0x5A;
    std::vector<std::uint8_t> block(256);
    const std::vector<std::uint8_t> erased(256, 0xFF);
    const struct {
        const char* name;
        const char* model;
        bool split;
        std::uint8_t address;
        std::function<void(I2cMemory&)> action;
        // Null when only the frame count is checked; the 256-byte block write is examined further
        // below.
        const char* frame;
    } cases[] = {
        {"small byte read, block select", "24LC04", false, 0xA4,
         [&](I2cMemory& m) { m.read(0x1FF, std::span(&byte, 1)); }, "01 40 00 01 00 01 A6 A7 FF"},
        {"16-byte block read with its pad byte", "24LC00", false, 0xA0,
         [&](I2cMemory& m) { m.read(0, std::span(block).first(16)); },
         "01 40 00 01 00 10 A0 A1 00 00"},
        {"small block read, last block", "24LC16", false, 0xA0,
         [&](I2cMemory& m) { m.read(0x700, block); }, "01 40 00 01 01 00 AE AF 00 00"},
        {"small byte write", "24LC04", false, 0xA0,
         [&](I2cMemory& m) { m.writePage(0x123, std::span(&value, 1)); }, "01 00 00 02 A2 23 5A"},
        {"small block write", "RAM512", false, 0xA0,
         [&](I2cMemory& m) { m.writePage(0x100, erased); }, nullptr},
        {"large byte read", "24LC64", false, 0xA0,
         [&](I2cMemory& m) { m.read(0x1ABC, std::span(&byte, 1)); },
         "01 40 00 02 00 01 A0 A1 1A BC"},
        {"large block read", "RAM4K", false, 0xA0, [&](I2cMemory& m) { m.read(0xF00, block); },
         "01 40 00 02 01 00 A0 A1 0F 00"},
        {"large byte write", "RAM8K", false, 0xA0,
         [&](I2cMemory& m) { m.writePage(0x1ABC, std::span(&value, 1)); },
         "01 00 00 03 A0 1A BC 5A"},
        {"24LC515 upper half", "24LC515", true, 0xA2,
         [&](I2cMemory& m) { m.read(0x8001, std::span(&byte, 1)); },
         "01 40 00 02 00 01 AA AB 00 01"},
        {"24LC515 lower half", "24LC515", true, 0xA2,
         [&](I2cMemory& m) { m.writePage(0x7FFF, std::span(&value, 1)); },
         "01 00 00 03 A2 7F FF 5A"},
        {"split off: one device address", "24LC512", false, 0xA0,
         [&](I2cMemory& m) { m.read(0x8000, std::span(&byte, 1)); },
         "01 40 00 02 00 01 A0 A1 80 00"},
    };
    // Each action must send exactly one frame; its hex text is compared when one is given.
    for (const auto& c : cases) {
        const auto frames = run(c.model, c.split, c.address, c.action);
        ASSERT_EQ(frames.size(), 1u) << c.name;
        if (c.frame) {
            EXPECT_EQ(hexFrames(frames).front().toStdString(), c.frame) << c.name;
        }
    }
    // A 256-byte block of a small RAM: 263 bytes in 5 packets, the address byte 0 under A2.
    const auto frames =
        run("RAM512", false, 0xA0, [&](I2cMemory& m) { m.writePage(0x100, erased); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 262u);
    EXPECT_EQ(hexFrames(frames)[0].left(20).toStdString(), "05 00 01 01 A2 00 FF");
}

// reachProblem names the first block whose device address would pass 0xFF. At F2, block 7 of 2 KB
// needs F2 + 7 * 2 = 0x100. 0xFF is reported as 0xFE, whose block 1 needs 0x100. With split at FA,
// the upper half needs FA + 8 = 0x102. A range that stays in reach, or 64 KB without split, gives
// no problem.
TEST_F(I2cMemoryFrames, DeviceAddressesPastFE) {
    const struct {
        const char* name;
        std::size_t size;
        bool split;
        std::uint8_t address;
        std::size_t last;
        const char* problem;
    } cases[] = {
        {"2 KB at F2: block 7 needs 100", 2048, false, 0xF2, 0x7FF,
         "The device address 0xF2 is too high for this device: block 7 would need the address "
         "0x100."},
        {"2 KB at F2, first block only", 2048, false, 0xF2, 0x0FF, ""},
        {"512 B at FE", 512, false, 0xFF, 0x1FF,
         "The device address 0xFE is too high for this device: block 1 would need the address "
         "0x100."},
        {"64 KB split at FA", 65536, true, 0xFA, 0xFFFF,
         "The device address 0xFA is too high for this device: block 1 would need the address "
         "0x102."},
        {"64 KB split at FA, lower half", 65536, true, 0xFA, 0x7FFF, ""},
        {"64 KB at FE without split", 65536, false, 0xFE, 0xFFFF, ""},
    };
    VirtualClock clock;
    SimulatedKit kit{clock};
    TestLinkHost host;
    AdapterLink link{kit, host};
    for (const auto& c : cases) {
        // Every device gets the split geometry; setSplit then decides whether the upper half uses
        // another device address.
        I2cMemory memory(link, I2cMemory::geometryFor(c.size, true));
        memory.setDeviceAddress(c.address);
        memory.setSplit(c.split);
        EXPECT_EQ(memory.reachProblem(0, c.last), c.problem) << c.name;
    }
}

// With the adapter's Ignore Acknowledge on, a chip that is not there still gives every data
// byte, under status 11: the reply is complete, and the status says what happened.
TEST_F(I2cMemoryFrames, IgnoreAcknowledgeGivesCompleteRepliesWithStatus11) {
    // The bench's chip answers at A0, so 0xB0 reaches no chip; with Ignore Acknowledge set first,
    // the read still returns a complete block.
    I2cBench bench("24LC02", false);
    std::vector<std::uint8_t> reply;
    ASSERT_EQ(writeTransaction(bench.link, Frame::setIgnoreAck(true)), 1);
    bench.memory->setDeviceAddress(0xB0);
    std::vector<std::uint8_t> block(256, 0);
    const ReadResult result = bench.memory->read(0, block);
    EXPECT_EQ(result.status, Status::SentWithNoAck);
    EXPECT_TRUE(result.complete);
}

} // namespace

// The SPI memories' frames: opcode, address bytes and counts by the chip's address width.
TEST(SpiMemoryFrames, EachAddressWidth) {
    // In the expected frames, the 512-byte part's single address byte puts address bit 8 into the
    // opcode. Read becomes 03 | 08 = 0B for 0x1A5, and write becomes 02 | 08 = 0A for 0x100, after
    // write enable 06. The two- and three-byte parts send 03 12 34 and 03 01 A2 B3, with the
    // opcode unchanged.
    std::uint8_t byte = 0;
    const std::uint8_t value = 0x5A;
    std::vector<std::uint8_t> block(256);
    const struct {
        const char* name;
        const char* model;
        std::function<void(SpiMemoryDevice&)> action;
        const char* frame;
    } cases[] = {
        {"512-byte part, upper half: opcode OR 08", "25LC040A",
         [&](SpiMemoryDevice& m) { m.read(0x1A5, std::span(&byte, 1)); }, "01 61 00 03 0B A5"},
        {"512-byte part, lower half", "25LC040A",
         [&](SpiMemoryDevice& m) { m.read(0x0A5, std::span(&byte, 1)); }, "01 61 00 03 03 A5"},
        {"512-byte part, byte write at 100", "25LC040A",
         [&](SpiMemoryDevice& m) { m.writePage(0x100, std::span(&value, 1)); },
         "01 63 00 03 06 0A 00 5A"},
        {"two address bytes, byte read", "25LC640",
         [&](SpiMemoryDevice& m) { m.read(0x1234, std::span(&byte, 1)); },
         "01 62 00 03 00 01 03 12 34"},
        {"two address bytes, byte write", "25LC640",
         [&](SpiMemoryDevice& m) { m.writePage(0x1234, std::span(&value, 1)); },
         "01 63 00 04 06 02 12 34 5A"},
        {"two address bytes, block read", "25LC512",
         [&](SpiMemoryDevice& m) { m.read(0xFF00, block); }, "01 62 00 03 01 00 03 FF 00"},
        {"three address bytes, byte read", "25LC1024",
         [&](SpiMemoryDevice& m) { m.read(0x1A2B3, std::span(&byte, 1)); },
         "01 62 00 04 00 01 03 01 A2 B3"},
        {"three address bytes, byte write", "25LC1024",
         [&](SpiMemoryDevice& m) { m.writePage(0x1A2B3, std::span(&value, 1)); },
         "01 63 00 05 06 02 01 A2 B3 5A"},
    };
    // Each case builds its own bench, so the frame log holds only that action's frames.
    for (const auto& c : cases) {
        SpiBench bench(c.model);
        c.action(*bench.memory);
        const auto frames = bench.kit.frameLog().outFrames();
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(hexFrames(frames).front().toStdString(), c.frame) << c.name;
    }
}

// The opcodes are the window's: another write-enable opcode leads every page frame.
TEST(SpiMemoryFrames, OpcodesFromTheWindow) {
    // A second device shares the bench's link but carries its own opcodes: read 0B, write 12 and
    // write enable 16.
    SpiBench bench("25LC1024");
    SpiMemoryDevice other(bench.link, SpiMemoryDevice::geometryFor(131072),
                          {.read = 0x0B, .write = 0x12, .writeEnable = 0x16});
    const std::vector<std::uint8_t> page(256, 0x00);
    other.writePage(0x1FF00, page);
    std::uint8_t byte = 0;
    other.read(0x10, std::span(&byte, 1));
    const auto frames = hexFrames(bench.kit.frameLog().outFrames());
    // One frame carries the page write, with write enable and write together, and one carries the
    // read.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].left(26).toStdString(), "05 63 01 04 16 12 01 FF 00");
    // The hex text of 265 bytes is 265 pairs of digits and 264 spaces, so 265 * 3 - 1 = 794
    // characters.
    EXPECT_EQ(frames[0].size(), 265 * 3 - 1);
    // The read frame uses 0B and the three address bytes 00 00 10.
    EXPECT_EQ(frames[1].toStdString(), "01 62 00 04 00 01 0B 00 00 10");
}
