// The adapter's answers to every command, its state commands and the I2C status codes.

#include "support/SimFixture.h"

#include "emulator/RegisterChip.h"

#include <memory>
#include <string>

namespace {

RegisterChip& addRegisters(I2cBus& bus, std::uint8_t address, const char* type) {
    return bus.add(address, std::make_unique<RegisterChip>(*findRegisterChipType(type)));
}

struct ReplyCase {
    std::string name;
    Bytes frame;
    std::optional<Bytes> reply; // nothing: the adapter sends no reply
};

Bytes longWrite(std::uint8_t packetCount) {
    Bytes frame{packetCount, 0x00, 0x00, 60, 0x40, 0x00};
    frame.resize(65, 0x5A);
    return frame;
}

TEST(Firmware, AnswersEveryCommandWithItsReplyOrNone) {
    const std::vector<ReplyCase> cases{
        {"write", {1, 0x00, 0, 2, 0x40, 5, 0xAB}, Bytes{0}},
        {"write without STOP", {1, 0x01, 0, 1, 0x40, 5}, Bytes{0}},
        {"read", {1, 0x20, 0, 3, 0x41}, Bytes{0, 0x10, 0x11, 0x12}},
        {"read without STOP", {1, 0x21, 0, 1, 0x41}, Bytes{0, 0x10}},
        {"read of no byte", {1, 0x20, 0, 0, 0x41}, Bytes{0}},
        {"write, repeated START, read", {1, 0x40, 0, 1, 0, 2, 0x40, 0x41, 7}, Bytes{0, 0x17, 0x18}},
        {"write of 60 bytes in two packets", longWrite(2), Bytes{0}},
        {"padding after the fields", {1, 0x40, 0, 1, 0, 1, 0x40, 0x41, 0, 0}, Bytes{0, 0x10}},
        {"write to an absent chip", {1, 0x00, 0, 2, 0xA0, 0, 1}, Bytes{1}},
        {"read from an absent chip", {1, 0x20, 0, 4, 0xA1}, Bytes{1}},
        {"write-read of an absent chip", {1, 0x40, 0, 1, 0, 4, 0xA0, 0xA1, 0}, Bytes{1}},
        {"ignore-acknowledge on", {1, 0x43, 1}, Bytes{1}},
        {"ignore-acknowledge off", {1, 0x43, 0}, Bytes{0}},
        {"ignore-acknowledge flag", {1, 0x44}, Bytes{0, 0}},
        {"3.3 V off", {1, 0x70}, std::nullopt},
        {"3.3 V on", {1, 0x71}, std::nullopt},
        {"5 V off", {1, 0x74}, std::nullopt},
        {"5 V on", {1, 0x75}, std::nullopt},
        {"trigger input", {1, 0x83}, Bytes{0}},
        {"trigger output low", {1, 0x86}, std::nullopt},
        {"trigger output high", {1, 0x87}, std::nullopt},
        {"bit rate", {1, 0x90, 10, 10}, std::nullopt},
        {"firmware revision", {1, 0xF0}, Bytes{0x19, 0}},
        {"adapter status", {1, 0xF7}, Bytes{40, 40, 1, 1, 0}},
        // A count of two packets: the adapter waits for the second.
        {"packet count 2 for 2 bytes", {2, 0xF0}, std::nullopt},
        // Refused frames: a wrong packet count, missing fields, an unknown command.
        {"packet count 0", {0, 0xF0}, Bytes{128}},
        {"packet count 1 for 65 bytes", longWrite(1), Bytes{128}},
        {"write shorter than its count", {1, 0x00, 0, 5, 0x40, 5}, Bytes{128}},
        {"write-read shorter than its count", {1, 0x40, 0, 2, 0, 1, 0x40, 0x41, 5}, Bytes{128}},
        {"read without address", {1, 0x20, 0, 1}, Bytes{128}},
        {"bit rate without dividers", {1, 0x90, 10}, Bytes{128}},
        {"ignore-acknowledge without flag", {1, 0x43}, Bytes{128}},
        {"unknown command", {1, 0x55}, Bytes{128}},
        {"one byte", {1}, Bytes{128}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        RegisterChip& chip = addRegisters(rig.bus(), 0x20, "registers256");
        for (int i = 0; i < 256; ++i)
            chip.setReg(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(0x10 + i));
        const std::uint64_t before = rig.clock.nowUs();
        EXPECT_EQ(rig.send(c.frame), c.frame.size());
        const std::optional<Bytes> reply = rig.receive();
        EXPECT_EQ(reply, c.reply);
        // No reply: the IN waits out its time-out on the virtual clock; a reply comes when its
        // frame has run on the bus.
        if (c.reply)
            EXPECT_LT(rig.clock.nowUs() - before, 10'000u);
        else
            EXPECT_EQ(rig.clock.nowUs() - before, 4'000'000u);
    }
}

TEST_F(SimFixture, StateCommandsShowInTheStatusReply) {
    EXPECT_EQ(exchange({1, 0xF7}), (Bytes{40, 40, 1, 1, 0}));
    send({1, 0x71});
    send({1, 0x90, 13, 14});
    EXPECT_EQ(exchange({1, 0xF7}), (Bytes{13, 14, 0, 1, 0}));
    send({1, 0x75});
    send({1, 0x70});
    EXPECT_EQ(exchange({1, 0xF7}), (Bytes{13, 14, 1, 0, 0}));
    EXPECT_FALSE(adapter().firmware().supply3V3On());
    EXPECT_TRUE(adapter().firmware().supply5VOn());

    send({1, 0x87});
    EXPECT_TRUE(adapter().firmware().triggerOutput());
    send({1, 0x86});
    EXPECT_FALSE(adapter().firmware().triggerOutput());
    adapter().firmware().setTriggerInput(true);
    EXPECT_EQ(exchange({1, 0x83}), Bytes{1});

    EXPECT_EQ(exchange({1, 0x43, 1}), Bytes{1});
    EXPECT_EQ(exchange({1, 0x44}, 2), (Bytes{1, 0}));
    EXPECT_TRUE(adapter().firmware().ignoreAck());
}

// An adapter may answer the revision and the ignore-acknowledge flag with the value byte alone.
TEST_F(SimFixture, ValueByteAlone) {
    adapter().firmware().setValueAlone(true);
    EXPECT_EQ(exchange({1, 0xF0}), Bytes{0x19});
    EXPECT_EQ(exchange({1, 0x44}), Bytes{0});
}

TEST_F(SimFixture, ReplugPowersTheFirmwareOn) {
    send({1, 0x71});
    send({1, 0x90, 10, 10});
    send({1, 0x43, 1});
    kit.unplug(id);
    kit.plug(id);
    EXPECT_EQ(exchange({1, 0xF7}), (Bytes{40, 40, 1, 1, 0}));
    EXPECT_EQ(exchange({1, 0x44}), (Bytes{0, 0}));
}

// A reply no IN took stays in the endpoint, and the replies of later frames come after it.
TEST_F(SimFixture, AnUnreadReplyWaitsBeforeTheNextOnes) {
    send({1, 0xF0});
    send({1, 0x70});
    send({1, 0xF7});
    EXPECT_EQ(receive(), (Bytes{0x19, 0x00}));
    EXPECT_EQ(receive(), (Bytes{40, 40, 1, 1, 0}));
    EXPECT_EQ(receive(), std::nullopt);
}

TEST_F(SimFixture, RefusedDataByteGivesStatus2AndIgnoreAckGoesOn) {
    // The expander has registers 0 to 7: pointer 9 is not acknowledged.
    RegisterChip& chip = addRegisters(bus(), 0x20, "PCA9555");
    EXPECT_EQ(exchange({1, 0x00, 0, 2, 0x40, 9, 0x55}), Bytes{2});
    EXPECT_FALSE(bus().transactionOpen());

    send({1, 0x43, 1});
    receive();
    EXPECT_EQ(exchange({1, 0x00, 0, 3, 0x40, 9, 0x55, 0x66}), Bytes{11});
    // The transaction went on: an absent chip is written and read, reads see the pull-ups.
    EXPECT_EQ(exchange({1, 0x00, 0, 2, 0xA0, 0, 1}), Bytes{11});
    EXPECT_EQ(exchange({1, 0x20, 0, 2, 0xA1}), (Bytes{11, 0xFF, 0xFF}));
    EXPECT_EQ(exchange({1, 0x40, 0, 1, 0, 1, 0x40, 0xA1, 2}), (Bytes{11, 0xFF}));
    // A good transaction still reports success.
    EXPECT_EQ(exchange({1, 0x00, 0, 2, 0x40, 2, 0x3C}), Bytes{0});
    EXPECT_EQ(chip.reg(2), 0x3C);
}

TEST_F(SimFixture, WriteWithoutStopThenReadIsARepeatedStart) {
    RegisterChip& chip = addRegisters(bus(), 0x20, "registers256");
    chip.setReg(0x33, 0xC3);
    chip.setReg(0x34, 0xC4);
    EXPECT_EQ(exchange({1, 0x01, 0, 1, 0x40, 0x33}), Bytes{0});
    EXPECT_TRUE(bus().transactionOpen());
    EXPECT_EQ(exchange({1, 0x21, 0, 1, 0x41}), (Bytes{0, 0xC3}));
    EXPECT_TRUE(bus().transactionOpen());
    EXPECT_EQ(exchange({1, 0x20, 0, 1, 0x41}), (Bytes{0, 0xC4}));
    EXPECT_FALSE(bus().transactionOpen());
}

TEST_F(SimFixture, WrongDirectionIsNotAcknowledged) {
    addRegisters(bus(), 0x20, "registers256");
    // A write sent with the read address: the chip transmits and acknowledges no data byte.
    EXPECT_EQ(exchange({1, 0x00, 0, 1, 0x41, 5}), Bytes{2});
}

} // namespace
