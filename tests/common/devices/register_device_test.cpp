// RegisterDevice over a real link against the simulated register chips: the frames each
// operation sends (runs of registers, each register alone, byte orders, access rules), what a
// read stores and when, what a write holds, and the stop rules of Read All and Write All.

#include "support/LinkSimFixture.h"

#include "devices/HeldValue.h"
#include "devices/RegisterDevice.h"
#include "emulator/FrameLog.h"
#include "emulator/RegisterChip.h"
#include "emulator/chips/sensorLm75.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Statuses = std::vector<TAdapterStatus>;

// A map with every kind of row: registers of one, two and three bytes, a read-only and a
// write-only register, and a gap before the last one.
constexpr RegisterDef mixedRegisters[] = {
    {.name = "config", .address = 0x00, .reset = 0x11},
    {.name = "status", .address = 0x01, .access = RegisterDef::ReadOnly},
    {.name = "limit", .address = 0x02, .width = 2, .reset = 0x1234},
    {.name = "command", .address = 0x04, .access = RegisterDef::WriteOnly, .reset = 0x5A},
    {.name = "id", .address = 0x05, .access = RegisterDef::ReadOnly, .reset = 0xEE},
    {.name = "counter", .address = 0x08, .width = 3},
};
constexpr RegisterMap mixedMap{.registers = mixedRegisters};

// A 16-bit expander as four register pairs, low byte first, one frame per pair.
constexpr RegisterDef expanderRegisters[] = {
    {.name = "input", .address = 0, .width = 2, .access = RegisterDef::ReadOnly},
    {.name = "output", .address = 2, .width = 2, .reset = 0xFFFF},
    {.name = "polarity", .address = 4, .width = 2},
    {.name = "config", .address = 6, .width = 2, .reset = 0xFFFF},
};
constexpr RegisterMap expanderMap{.registers = expanderRegisters,
                                  .order = RegisterMap::ByteOrder::LsbFirst,
                                  .blocks = RegisterMap::Blocks::EachRegister};

class RegisterDeviceTest : public LinkSimFixture {
protected:
    void SetUp() override {
        id = kit.addAdapter({});
        I2cBus& bus = kit.adapter(id).i2c();
        plain =
            &bus.add(0x50, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        expander = &bus.add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("PCA9555")));
        for (int i = 0; i < 16; ++i)
            plain->setReg(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(0xA0 + i));
        window.start();
        settle();
        kit.frameLog().clear();
    }

    // A device at the 8-bit `address` whose statuses land in `shown`.
    RegisterDevice device(RegisterMap map, std::optional<std::uint8_t> address) {
        return RegisterDevice(RegisterIo(
                                  link, [this](TAdapterStatus status) { shown.push_back(status); },
                                  [address] { return address; }),
                              map);
    }
    Lines log() {
        Lines lines;
        for (const FrameRecord& record : kit.frameLog().records())
            lines.push_back(FrameLog::line(record));
        kit.frameLog().clear();
        return lines;
    }
    Statuses takeShown() { return std::exchange(shown, {}); }

    int id = 0;
    RegisterChip* plain = nullptr;
    RegisterChip* expander = nullptr;
    Statuses shown;
};

TEST_F(RegisterDeviceTest, HoldsResetValuesMaskedToTheirWidth) {
    RegisterDevice dev = device(mixedMap, 0xA0);
    EXPECT_EQ(dev.value(0x00), 0x11u);
    EXPECT_EQ(dev.value(0x02), 0x1234u);
    EXPECT_EQ(dev.value(0x04), 0x5Au);
    dev.setValue(0x08, 0x01020304);
    EXPECT_EQ(dev.value(0x08), 0x020304u);
    dev.setValue(0x00, 0x1FF);
    EXPECT_EQ(dev.value(0x00), 0xFFu);
    // An address the map does not hold has no value and takes none.
    dev.setValue(0x03, 0x77);
    EXPECT_EQ(dev.value(0x03), 0u);
    EXPECT_EQ(dev.find(0x03), nullptr);
    ASSERT_NE(dev.find(0x05), nullptr);
    EXPECT_EQ(dev.find(0x05)->name, "id");
    dev.reset();
    EXPECT_EQ(dev.value(0x00), 0x11u);
    EXPECT_EQ(dev.value(0x08), 0u);
    EXPECT_EQ(log(), Lines{});
}

// A run that moved on the bus lands byte by byte on the one-byte registers it passed, read-only
// ones too; wider registers and addresses the map does not hold keep what they held.
TEST_F(RegisterDeviceTest, HoldsARunOnTheOneByteRegistersItPassed) {
    RegisterDevice dev = device(mixedMap, 0xA0);
    const std::uint8_t run[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29};
    dev.holdRun(0x00, run);
    EXPECT_EQ(dev.value(0x00), 0x21u);
    EXPECT_EQ(dev.value(0x01), 0x22u);
    EXPECT_EQ(dev.value(0x02), 0x1234u);
    EXPECT_EQ(dev.value(0x04), 0x25u);
    EXPECT_EQ(dev.value(0x05), 0x26u);
    EXPECT_EQ(dev.value(0x08), 0u);
    dev.holdRun(0x05, std::span(run).first(1));
    EXPECT_EQ(dev.value(0x05), 0x21u);
    EXPECT_EQ(dev.value(0x04), 0x25u);
    EXPECT_EQ(log(), Lines{});
}

// The bytes a window's register array views: each register's bytes at its addresses in bus
// order, what a read brings landing there, and what is written into them sent as it is.
TEST_F(RegisterDeviceTest, BytesAreTheValuesAtTheirAddressesInBusOrder) {
    RegisterDevice mixed = device(mixedMap, 0xA0);
    EXPECT_EQ(std::vector<std::uint8_t>(mixed.bytes().begin(), mixed.bytes().end()),
              (std::vector<std::uint8_t>{0x11, 0x00, 0x12, 0x34, 0x5A, 0xEE, 0, 0, 0, 0, 0}));
    RegisterDevice pairs = device(expanderMap, 0x40);
    EXPECT_EQ(std::vector<std::uint8_t>(pairs.bytes().begin(), pairs.bytes().end()),
              (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
    pairs.bytes()[4] = 0x34; // polarity, low byte
    pairs.bytes()[5] = 0x12;
    EXPECT_EQ(pairs.value(0x04), 0x1234u);
    EXPECT_EQ(pairs.write(0x04), Status::Success);
    expander->setReg(0, 0x5A);
    EXPECT_EQ(pairs.read(0x00), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 8 01 00 00 03 40 04 34 12", "IN 1 00",
                            "OUT 9 01 40 00 01 00 02 40 41 00", "IN 3 00 5A 00"}));
    EXPECT_EQ(pairs.bytes()[0], 0x5A);
    EXPECT_EQ(expander->reg(5), 0x12);
}

// A unit's device made before its window holds values and sends nothing until a window binds
// its link, and nothing again once that window unbinds it.
TEST_F(RegisterDeviceTest, SendsOnlyWhileBound) {
    RegisterDevice dev(mixedMap);
    dev.setValue(0x00, 0x42);
    EXPECT_EQ(dev.write(0x00), Status::HardwareNotDetected);
    EXPECT_EQ(dev.readAll(), Status::HardwareNotDetected);
    EXPECT_EQ(log(), Lines{});
    dev.bind(RegisterIo(
        link, [this](TAdapterStatus status) { shown.push_back(status); },
        [] { return std::optional<std::uint8_t>(0xA0); }));
    EXPECT_EQ(dev.write(0x00), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 7 01 00 00 02 A0 00 42", "IN 1 00"}));
    dev.unbind();
    EXPECT_EQ(dev.write(0x00), Status::HardwareNotDetected);
    EXPECT_EQ(log(), Lines{});
    EXPECT_EQ(dev.value(0x00), 0x42u);
}

TEST_F(RegisterDeviceTest, ReadAllReadsEachRunOfReadableRegistersInOneFrame) {
    RegisterDevice dev = device(mixedMap, 0xA0);
    std::vector<std::string_view> applied;
    dev.onRead = [&](const RegisterDef& row) { applied.push_back(row.name); };
    EXPECT_EQ(dev.readAll(), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 9 01 40 00 01 00 04 A0 A1 00", "IN 5 00 A0 A1 A2 A3",
                            "OUT 9 01 40 00 01 00 01 A0 A1 05", "IN 2 00 A5",
                            "OUT 9 01 40 00 01 00 03 A0 A1 08", "IN 4 00 A8 A9 AA"}));
    EXPECT_EQ(dev.value(0x00), 0xA0u);
    EXPECT_EQ(dev.value(0x01), 0xA1u);
    EXPECT_EQ(dev.value(0x02), 0xA2A3u);
    EXPECT_EQ(dev.value(0x04), 0x5Au); // write-only: never read, keeps its value
    EXPECT_EQ(dev.value(0x05), 0xA5u);
    EXPECT_EQ(dev.value(0x08), 0xA8A9AAu);
    EXPECT_EQ(applied,
              (std::vector<std::string_view>{"config", "status", "limit", "id", "counter"}));
    EXPECT_EQ(takeShown(), (Statuses{0, 0, 0}));

    // A range takes the readable registers whose addresses lie in it.
    EXPECT_EQ(dev.readRange(0x01, 0x04), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 9 01 40 00 01 00 03 A0 A1 01", "IN 4 00 A1 A2 A3"}));
    EXPECT_EQ(dev.read(0x05), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 9 01 40 00 01 00 01 A0 A1 05", "IN 2 00 A5"}));
}

TEST_F(RegisterDeviceTest, WriteAllWritesEachRunOfWritableRegisters) {
    RegisterDevice dev = device(mixedMap, 0xA0);
    dev.setValue(0x08, 0x020304);
    EXPECT_EQ(dev.writeAll(), Status::Success);
    EXPECT_EQ(log(),
              (Lines{"OUT 7 01 00 00 02 A0 00 11", "IN 1 00", "OUT 9 01 00 00 04 A0 02 12 34 5A",
                     "IN 1 00", "OUT 9 01 00 00 04 A0 08 02 03 04", "IN 1 00"}));
    EXPECT_EQ(plain->reg(0x01), 0xA1); // read-only: never written
    EXPECT_EQ(plain->reg(0x02), 0x12);
    EXPECT_EQ(plain->reg(0x04), 0x5A);
    EXPECT_EQ(plain->reg(0x05), 0xA5);
    EXPECT_EQ(plain->reg(0x0A), 0x04);
    EXPECT_EQ(takeShown(), (Statuses{0, 0, 0}));

    // One register: the value given is held, then written.
    EXPECT_EQ(dev.write(0x02, 0xBEEF), Status::Success);
    EXPECT_EQ(dev.value(0x02), 0xBEEFu);
    EXPECT_EQ(log(), (Lines{"OUT 8 01 00 00 03 A0 02 BE EF", "IN 1 00"}));
    EXPECT_EQ(dev.write(0x00), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 7 01 00 00 02 A0 00 11", "IN 1 00"}));
}

// Registers read at one code and written at another: a write goes to the write code, and
// registers whose write codes do not follow each other are written in frames of their own.
TEST_F(RegisterDeviceTest, WritesGoToTheWriteCodes) {
    constexpr static RegisterDef codes[] = {
        {.name = "config", .address = 0x03, .writeAt = 0x09, .reset = 0x11},
        {.name = "rate", .address = 0x04, .writeAt = 0x0A, .reset = 0x22},
        {.name = "limit", .address = 0x05, .writeAt = 0x0C, .reset = 0x33},
    };
    RegisterDevice dev = device(RegisterMap{.registers = codes}, 0xA0);
    EXPECT_EQ(dev.write(0x05), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 7 01 00 00 02 A0 0C 33", "IN 1 00"}));
    EXPECT_EQ(dev.writeAll(), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 8 01 00 00 03 A0 09 11 22", "IN 1 00",
                            "OUT 7 01 00 00 02 A0 0C 33", "IN 1 00"}));
    EXPECT_EQ(dev.readAll(), Status::Success);
    EXPECT_EQ(log().front(), "OUT 9 01 40 00 01 00 03 A0 A1 03");
}

TEST_F(RegisterDeviceTest, EachRegisterInAFrameOfItsOwnLowByteFirst) {
    RegisterDevice dev = device(expanderMap, 0x40);
    expander->setPin("IO1_0", true);
    expander->setPin("IO0_7", true);
    EXPECT_EQ(dev.write(0x02, 0x00F0), Status::Success);
    EXPECT_EQ(dev.readAll(), Status::Success);
    EXPECT_EQ(log(),
              (Lines{"OUT 8 01 00 00 03 40 02 F0 00", "IN 1 00", "OUT 9 01 40 00 01 00 02 40 41 00",
                     "IN 3 00 80 01", "OUT 9 01 40 00 01 00 02 40 41 02", "IN 3 00 F0 00",
                     "OUT 9 01 40 00 01 00 02 40 41 04", "IN 3 00 00 00",
                     "OUT 9 01 40 00 01 00 02 40 41 06", "IN 3 00 FF FF"}));
    EXPECT_EQ(dev.value(0), 0x0180u);
    EXPECT_EQ(dev.value(2), 0x00F0u);
    EXPECT_EQ(dev.value(6), 0xFFFFu);
    // Write All skips the inputs; each pair goes alone.
    dev.setValue(6, 0x00FF);
    EXPECT_EQ(dev.writeAll(), Status::Success);
    EXPECT_EQ(log(),
              (Lines{"OUT 8 01 00 00 03 40 02 F0 00", "IN 1 00", "OUT 8 01 00 00 03 40 04 00 00",
                     "IN 1 00", "OUT 8 01 00 00 03 40 06 FF 00", "IN 1 00"}));
    EXPECT_EQ(expander->reg(6), 0xFF);
    EXPECT_EQ(expander->reg(7), 0x00);
}

TEST_F(RegisterDeviceTest, OperationsTheMapDoesNotAllowSendNothing) {
    RegisterDevice dev = device(mixedMap, 0xA0);
    EXPECT_EQ(dev.read(0x03), Status::HardwareNotDetected);            // not in the map
    EXPECT_EQ(dev.write(0x03), Status::HardwareNotDetected);           // not in the map
    EXPECT_EQ(dev.write(0x01, 0x55), Status::HardwareNotDetected);     // read-only
    EXPECT_EQ(dev.read(0x04), Status::HardwareNotDetected);            // write-only
    EXPECT_EQ(dev.readRange(0x0C, 0x0F), Status::HardwareNotDetected); // nothing in the range
    EXPECT_EQ(log(), Lines{});
    EXPECT_EQ(takeShown(), Statuses{});
    // A window that cannot give its address (its conversion error shown) sends nothing either.
    RegisterDevice lost = device(mixedMap, std::nullopt);
    EXPECT_EQ(lost.readAll(), Status::HardwareNotDetected);
    EXPECT_EQ(lost.write(0x00, 0x42), Status::HardwareNotDetected);
    EXPECT_EQ(log(), Lines{});
    EXPECT_EQ(takeShown(), Statuses{});
}

TEST_F(RegisterDeviceTest, FailedReadsStoreNothingFailedWritesKeepTheirValue) {
    // No chip at 0x90: the status byte alone.
    RegisterDevice absent = device(mixedMap, 0x90);
    int applied = 0;
    absent.onRead = [&](const RegisterDef&) { ++applied; };
    EXPECT_EQ(absent.read(0x00), Status::AddressNack);
    EXPECT_EQ(absent.value(0x00), 0x11u);
    EXPECT_EQ(absent.write(0x00, 0x99), Status::AddressNack);
    EXPECT_EQ(absent.value(0x00), 0x99u);
    EXPECT_EQ(log(), (Lines{"OUT 9 01 40 00 01 00 01 90 91 00", "IN 1 01",
                            "OUT 7 01 00 00 02 90 00 99", "IN 1 01"}));
    EXPECT_EQ(takeShown(), (Statuses{1, 1}));

    // A reply that lacks a data byte is no read.
    RegisterDevice dev = device(mixedMap, 0xA0);
    dev.onRead = [&](const RegisterDef&) { ++applied; };
    kit.injectFault(id, Fault::ShortIn);
    EXPECT_EQ(dev.read(0x02), Status::HardwareNotDetected);
    EXPECT_EQ(dev.value(0x02), 0x1234u);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(takeShown(), (Statuses{Status::HardwareNotDetected}));
}

// A pointer-addressed chip (an LM75: a two-byte temperature at pointer 0, a one-byte
// configuration at pointer 1, two-byte thresholds at 2 and 3): each register holds its own
// bytes, whatever the pointers beside it, and moves in a frame of its own even where the map's
// blocks would join runs.
TEST_F(RegisterDeviceTest, PointerAddressingHoldsEachRegisterByItsRow) {
    auto& sensor = kit.adapter(id).i2c().add(0x48, std::make_unique<Lm75Chip>(lm75Chips[0], clock));
    sensor.setTemperatureEighths(25 * 8 + 3);
    clock.sleepUs(Lm75Chip::ConversionUs);
    settle();
    const RegisterMap map{.registers = tempsensormap::Lm75,
                          .addressing = RegisterMap::Addressing::Pointer};
    RegisterDevice dev = device(map, 0x90);
    EXPECT_EQ(std::vector<std::uint8_t>(dev.bytes().begin(), dev.bytes().end()),
              (std::vector<std::uint8_t>{0, 0, 0x00, 0x4B, 0x00, 0x50, 0x00}));
    std::vector<std::string_view> applied;
    dev.onRead = [&](const RegisterDef& row) { applied.push_back(row.name); };
    EXPECT_EQ(dev.readAll(), Status::Success);
    EXPECT_EQ(log(), (Lines{"OUT 9 01 40 00 01 00 02 90 91 00", "IN 3 00 19 60",
                            "OUT 9 01 40 00 01 00 01 90 91 01", "IN 2 00 00",
                            "OUT 9 01 40 00 01 00 02 90 91 02", "IN 3 00 4B 00",
                            "OUT 9 01 40 00 01 00 02 90 91 03", "IN 3 00 50 00"}));
    EXPECT_EQ(applied, (std::vector<std::string_view>{"Temp", "Conf", "Thyst", "Tos"}));
    EXPECT_EQ(dev.value(0x00), 0x1960u);
    EXPECT_EQ(dev.value(0x01), 0x00u);

    // Values of neighbouring pointers never overlap: each keeps its whole width.
    dev.setValue(0x01, 0x1FF);
    EXPECT_EQ(dev.value(0x01), 0xFFu);
    EXPECT_EQ(dev.value(0x00), 0x1960u);
    EXPECT_EQ(dev.write(0x01, 0x18), Status::Success);
    EXPECT_EQ(dev.write(0x02, 0x4A80), Status::Success);
    EXPECT_EQ(dev.writeAll(), Status::Success);
    EXPECT_EQ(
        log(),
        (Lines{"OUT 7 01 00 00 02 90 01 18", "IN 1 00", "OUT 8 01 00 00 03 90 02 4A 80", "IN 1 00",
               "OUT 7 01 00 00 02 90 01 18", "IN 1 00", "OUT 8 01 00 00 03 90 02 4A 80", "IN 1 00",
               "OUT 8 01 00 00 03 90 03 50 00", "IN 1 00"}));
    EXPECT_EQ(sensor.conf(), 0x18);
    EXPECT_EQ(sensor.thyst(), 0x4A80);
    EXPECT_EQ(std::vector<std::uint8_t>(dev.bytes().begin(), dev.bytes().end()),
              (std::vector<std::uint8_t>{0x19, 0x60, 0x18, 0x4A, 0x80, 0x50, 0x00}));
    EXPECT_EQ(takeShown(), (Statuses{0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A read that fails stores nothing; a write that fails keeps what it asked. A window whose
    // routines substitute by register gives its own substitute, shown like the map's.
    kit.injectFault(id, Fault::ShortIn);
    EXPECT_EQ(dev.read(0x00), Status::HardwareNotDetected);
    kit.injectFault(id, Fault::EmptyIn);
    EXPECT_EQ(dev.read(0x02, Status::NoHardwareConnected), Status::NoHardwareConnected);
    kit.injectFault(id, Fault::ShortOut);
    EXPECT_EQ(dev.write(0x03, 0x5080, Status::NoHardwareConnected), Status::NoHardwareConnected);
    EXPECT_EQ(dev.value(0x00), 0x1960u);
    EXPECT_EQ(dev.value(0x01), 0x18u);
    EXPECT_EQ(dev.value(0x02), 0x4A80u);
    EXPECT_EQ(dev.value(0x03), 0x5080u);
    EXPECT_EQ(applied.size(), 4u);
    EXPECT_EQ(takeShown(), (Statuses{Status::HardwareNotDetected, Status::NoHardwareConnected,
                                     Status::NoHardwareConnected}));
    // Nothing to move: the substitute given, unshown.
    EXPECT_EQ(dev.write(0x00, 0x1234, Status::NoHardwareConnected), Status::NoHardwareConnected);
    EXPECT_EQ(dev.read(0x05, Status::NoHardwareConnected), Status::NoHardwareConnected);
    EXPECT_EQ(takeShown(), Statuses{});
    log();
    settle();
}

// A window's variable as a view of one held register: reading converts the held value,
// assigning holds the converted value masked to the register's width; nothing is sent.
TEST_F(RegisterDeviceTest, HeldValueIsAViewOfOneRegister) {
    RegisterDevice dev = device(
        {.registers = tempsensormap::Lm75, .addressing = RegisterMap::Addressing::Pointer}, 0x90);
    HeldValue<int> count(
        dev, 0x02, [](std::uint32_t word) { return std::int16_t(word) >> 7; },
        [](int steps) { return std::uint32_t(steps) << 7; });
    HeldValue<std::uint16_t> conf(dev, 0x01);
    EXPECT_EQ(int(count), 150);
    count = -1;
    EXPECT_EQ(dev.value(0x02), 0xFF80u);
    EXPECT_EQ(int(count), -1);
    dev.setValue(0x02, 0x4B7F);
    EXPECT_EQ(int(count), 150);
    conf = 0x1FF;
    EXPECT_EQ(dev.value(0x01), 0xFFu);
    EXPECT_EQ(std::uint16_t(conf), 0xFF);
    EXPECT_EQ(dev.value(0x00), 0u);
    EXPECT_EQ(log(), Lines{});
}

// The stop rules of Read All on a map whose middle register the chip refuses (a pointer beyond
// its registers is not acknowledged), with and without a link failure on the first frame.
TEST_F(RegisterDeviceTest, ReadAllStopsAsItsRuleSays) {
    static constexpr RegisterDef rows[] = {{.name = "output 0", .address = 0x02},
                                           {.name = "none", .address = 0x09},
                                           {.name = "config 0", .address = 0x06}};
    const struct {
        const char* name;
        ChainStop stop;
        std::optional<Fault> fault;
        Statuses shown;
        TAdapterStatus result;
    } cases[] = {
        {"first failure", ChainStop::AtFirstFailure, std::nullopt, {0, 2}, 2},
        {"link failure only", ChainStop::AtLinkFailure, std::nullopt, {0, 2, 0}, 0},
        {"frame not sent", ChainStop::AtLinkFailure, Fault::ShortOut, {255}, 255},
        {"no reply", ChainStop::AtLinkFailure, Fault::EmptyIn, {255}, 255},
        {"no reply, first failure", ChainStop::AtFirstFailure, Fault::EmptyIn, {255}, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterDevice dev =
            device({.registers = rows,
                    .blocks = RegisterMap::Blocks::EachRegister,
                    .rule = {.stop = c.stop, .substitute = Status::HardwareNotDetected}},
                   0x40);
        if (c.fault)
            kit.injectFault(id, *c.fault);
        EXPECT_EQ(dev.readAll(), c.result);
        EXPECT_EQ(takeShown(), c.shown);
        EXPECT_EQ(dev.value(0x06), c.shown.size() == 3 ? 0xFFu : 0u);
        log();
        settle();
    }
}

} // namespace
