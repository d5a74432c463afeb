// The adapter list, the active adapter and transfers of the link on the simulated adapter.

#include "support/LinkSimFixture.h"

#include "emulator/RegisterChip.h"
#include "link/Frames.h"
#include "link/I2cRoutines.h"
#include "link/Transaction.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

const AdapterConfig adapterA{.productId = 0x2000, .serial = "A1000001"};
const AdapterConfig adapterB{.productId = 0x2003, .serial = "B2000002"};
using Items = std::vector<std::string>;

class LinkSim : public LinkSimFixture {
protected:
    // A register chip at 0x20 whose register 5 holds `value`.
    void addChip(int id, std::uint8_t value) {
        auto& chip = kit.adapter(id).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        chip.setReg(5, value);
    }
    // Adapters A and B, each with a chip whose register 5 holds 0xAA or 0xBB; the window started.
    std::pair<int, int> startWithTwoAdapters() {
        const int a = kit.addAdapter(adapterA);
        const int b = kit.addAdapter(adapterB);
        addChip(a, 0xAA);
        addChip(b, 0xBB);
        window.start();
        settle();
        return {a, b};
    }
    // Reads register 5 of the chip at 0x20 of the active adapter: status and value.
    std::pair<TAdapterStatus, std::uint8_t> readRegister() {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadByte(link, 0x40, 5, buffer);
        return {status, buffer.size() > 1 ? buffer[1] : 0};
    }
};

TEST_F(LinkSim, NoAdapter) {
    window.start();
    settle();
    EXPECT_TRUE(window.items.empty());
    EXPECT_EQ(link.activeDevice(), 0u);
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(I2CReadByte(link, 0x41, 0x05, buffer), 255);
    EXPECT_EQ(buffer.at(0), 255);
    EXPECT_EQ(host.messages, Items{"No Hardware connected"});
    EXPECT_EQ(link.lastError(), LinkError::NoAdapter);
    EXPECT_TRUE(kit.frameLog().records().empty());
}

TEST_F(LinkSim, TwoAdaptersChoosingTheSecondAndReplugTheFirst) {
    const auto [a, b] = startWithTwoAdapters();
    EXPECT_EQ(window.items, (Items{"SN A100", "SN B200"}));
    EXPECT_EQ(window.checked, 1);
    EXPECT_EQ(link.activeDevice(), kit.handleOf(a));
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xAA}));
    EXPECT_EQ(window.statusReply, (std::vector<std::uint8_t>{40, 40, 1, 1, 0}));

    window.clickItem(2);
    EXPECT_EQ(link.activeDevice(), kit.handleOf(b));
    EXPECT_EQ(link.readPipe(), 0x83u);
    EXPECT_EQ(link.writePipe(), 0x03u);
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xBB}));

    kit.unplug(a);
    settle();
    EXPECT_EQ(window.items, Items{"SN B200"});
    EXPECT_EQ(link.activeDevice(), kit.handleOf(b));
    kit.plug(a);
    settle();
    EXPECT_EQ(window.items, (Items{"SN B200", "SN A100"}));
    EXPECT_EQ(window.checked, 1);
    EXPECT_EQ(window.selectedDevice, "SN B200");
    EXPECT_EQ(link.activeDevice(), kit.handleOf(b));
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xBB}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LinkSim, ChosenAdapterUnplugged) {
    const int a = kit.addAdapter(adapterA);
    const int b = kit.addAdapter(adapterB);
    addChip(a, 0xAA);
    window.start();
    settle();
    window.clickItem(2);
    kit.unplug(b);
    settle();
    EXPECT_EQ(window.items, Items{"SN A100"});
    EXPECT_EQ(window.checked, 1);
    EXPECT_EQ(window.selectedDevice, "SN A100");
    EXPECT_EQ(link.activeDevice(), kit.handleOf(a));
    EXPECT_EQ(link.readPipe(), 0x82u);
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xAA}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LinkSim, LastAdapterUnplugged) {
    const int a = kit.addAdapter(adapterA);
    window.start();
    settle();
    kit.unplug(a);
    settle();
    EXPECT_TRUE(window.items.empty());
    EXPECT_EQ(link.activeDevice(), 0u);
    EXPECT_FALSE(window.hardwareDetected);
    EXPECT_EQ(window.controlsReset, 1);
    EXPECT_EQ(readRegister().first, 255);
    EXPECT_EQ(host.messages, Items{"No Hardware connected"});
}

TEST_F(LinkSim, StaleHandleRightAfterADetach) {
    const int a = kit.addAdapter(adapterA);
    window.start();
    settle();
    // The adapter leaves; the GUI thread has not run the posted work yet.
    kit.unplug(a);
    kit.sync();
    EXPECT_EQ(readRegister().first, 255);
    EXPECT_EQ(host.messages,
              Items{"ReadWritePipesMenu: WDU_GetDeviceInfo() failed: error 0x20000100 (Device "
                    "not attached)"});
    EXPECT_EQ(link.lastError(), LinkError::DeviceInfo);
}

TEST_F(LinkSim, DuplicateArrival) {
    const int a = kit.addAdapter(adapterA);
    addChip(a, 0xAA);
    window.start();
    settle();
    kit.duplicateArrival(a);
    settle();
    EXPECT_EQ(link.activeDevice(), kit.handleOf(a));
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xAA}));
    EXPECT_TRUE(host.messages.empty());
    kit.unplug(a);
    settle();
    // Whatever the list keeps of the adapter, a transfer to it fails cleanly.
    EXPECT_EQ(readRegister().first, 255);
}

// A second arrival of a handle the list holds must not add a second entry, or the entry left
// after the detach names a gone adapter.
TEST_F(LinkSim, DuplicateArrivalKeepsOneEntry) {
    const int a = kit.addAdapter(adapterA);
    window.start();
    settle();
    kit.duplicateArrival(a);
    settle();
    EXPECT_EQ(link.deviceCount(), 1u);
    EXPECT_EQ(window.items, Items{"SN A100"});
    kit.unplug(a);
    settle();
    EXPECT_EQ(link.deviceCount(), 0u);
    EXPECT_EQ(link.activeDevice(), 0u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LinkSim, DetachOfAnUnknownHandleChangesNothing) {
    const int a = kit.addAdapter(adapterA);
    window.start();
    settle();
    kit.queueDetach(kit.handleOf(a) + 1000);
    kit.sync();
    EXPECT_TRUE(host.takePosted().empty());
    EXPECT_EQ(link.deviceCount(), 1u);
    EXPECT_EQ(link.activeDevice(), kit.handleOf(a));
}

TEST_F(LinkSim, TransferFaults) {
    struct Case {
        const char* name;
        Fault fault;
        Items messages;
    };
    const std::vector<Case> cases{
        {"short OUT", Fault::ShortOut, {}},
        {"status 0 without its data byte", Fault::ShortIn, {}},
        {"empty IN", Fault::EmptyIn, {}},
        {"no answer", Fault::NoAnswer, {"WDU_Transfer() failed: error 0x20000015 (Time-out)"}},
        {"unplugged between OUT and IN",
         Fault::UnplugAtIn,
         {"WDU_Transfer() failed: error 0x20000100 (Device not attached)"}},
    };
    const int a = kit.addAdapter(adapterA);
    addChip(a, 0xAA);
    window.start();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In step first: the fault befalls the command's own transfers.
        EXPECT_EQ(readRegister().second, 0xAA);
        host.messages.clear();
        kit.injectFault(a, c.fault);
        EXPECT_EQ(readRegister().first, 255);
        EXPECT_EQ(host.messages, c.messages);
    }
    kit.plug(a);
    settle();
    EXPECT_EQ(readRegister(), std::make_pair(TAdapterStatus{0}, std::uint8_t{0xAA}));
    kit.injectFault(a, Fault::ShortOut);
    EXPECT_EQ(I2CWriteByte(link, 0x40, 5, 1), 255);
}

// An adapter command's answer counts when the bytes its caller uses came, and then only the bytes
// that came are taken; a frame that did not go out is told apart from an answer that came short.
TEST_F(LinkSim, AdapterAnswersCountWhenTheBytesUsedCame) {
    constexpr int none = -1, shortOut = int(Fault::ShortOut), shortIn = int(Fault::ShortIn),
                  emptyIn = int(Fault::EmptyIn);
    using A = AdapterAnswer;
    struct Case {
        const char* name;
        std::uint8_t command;
        std::size_t asked, used;
        int fault;
        bool valueAlone; // the adapter answers 0xF0 with the revision byte alone
        AdapterAnswer expected;
        std::vector<std::uint8_t> answer;
    };
    const std::vector<Case> cases{
        {"whole answer", 0xF7, 5, 5, none, false, A::Complete, {40, 40, 1, 1, 0}},
        {"short OUT", 0xF7, 5, 5, shortOut, false, A::NotSent, {0, 0, 0, 0, 0}},
        {"one byte less", 0xF7, 5, 5, shortIn, false, A::Short, {0, 0, 0, 0, 0}},
        {"one byte less, four used", 0xF7, 5, 4, shortIn, false, A::Complete, {40, 40, 1, 1, 0}},
        {"empty IN", 0xF7, 5, 5, emptyIn, false, A::Short, {0, 0, 0, 0, 0}},
        {"revision", 0xF0, 2, 1, none, false, A::Complete, {0x19, 0}},
        {"revision byte alone", 0xF0, 2, 1, none, true, A::Complete, {0x19, 0}},
        {"revision, empty IN", 0xF0, 2, 1, emptyIn, false, A::Short, {0, 0}},
    };
    const int a = kit.addAdapter(adapterA);
    window.start();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.adapter(a).firmware().setValueAlone(c.valueAlone);
        // In step first: the fault befalls the query's own transfers.
        std::vector<std::uint8_t> status;
        ASSERT_EQ(query(link, Frame::command(0xF7), 5, status), 5u);
        if (c.fault != none)
            kit.injectFault(a, static_cast<Fault>(c.fault));
        std::vector<std::uint8_t> answer(7, 0xEE);
        EXPECT_EQ(adapterQuery(link, Frame::command(c.command), c.asked, c.used, answer),
                  c.expected);
        EXPECT_EQ(answer, c.answer);
    }
}

// Another thread plugs and unplugs while this one transfers and runs the posted work.
TEST_F(LinkSim, HotplugOnAnotherThreadWhileTransferring) {
    const std::pair<int, int> ids = startWithTwoAdapters();
    const int a = ids.first;
    const int b = ids.second;
    std::atomic<bool> done{false};
    std::thread plugger([&] {
        for (int i = 0; i < 200; ++i) {
            kit.unplug(i % 2 ? a : b);
            kit.plug(i % 2 ? a : b);
        }
        done = true;
    });
    int transfers = 0;
    while (!done || transfers < 100) {
        window.runPosted();
        const auto [status, value] = readRegister();
        EXPECT_TRUE(status == 255 || (status == 0 && (value == 0xAA || value == 0xBB)));
        ++transfers;
    }
    plugger.join();
    settle();
    EXPECT_EQ(link.deviceCount(), 2u);
    EXPECT_EQ(window.items.size(), 2u);
    EXPECT_EQ(readRegister().first, 0);
}

} // namespace
