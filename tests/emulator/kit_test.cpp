// The simulated kit: hotplug callbacks, handles, transfers, faults, frame log and timing.

#include "support/FullDisk.h"
#include "support/SimFixture.h"

#include "emulator/RegisterChip.h"
#include "link/AdapterLink.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

// Records the callbacks the kit delivers.
struct Callbacks {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    bool accept = true;

    UsbKit::Events events() {
        UsbKit::Events e;
        e.attach = [this](DeviceHandle handle, const UsbDeviceInfo& info) {
            note("attach " + std::to_string(handle) + " " + std::to_string(info.productId));
            return accept;
        };
        e.detach = [this](DeviceHandle handle) { note("detach " + std::to_string(handle)); };
        return e;
    }
    void note(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }
};

std::string h(DeviceHandle handle) {
    return std::to_string(handle);
}

TEST(SimulatedKit, InitReportsMatchingAdaptersBeforeItReturns) {
    VirtualClock clock;
    SimulatedKit kit(clock);
    const int a = kit.addAdapter({.productId = 0x2000});
    const int b = kit.addAdapter({.productId = 0x2003});
    const int c = kit.addAdapter({.vendorId = 0x04CC, .productId = 0xF297});
    kit.addAdapter({.productId = 0x2006});                     // not in the match table
    kit.addAdapter({.vendorId = 0x04CC, .productId = 0x2000}); // vendor does not match
    const int unplugged = kit.addAdapter({.productId = 0x2000}, false);
    Callbacks callbacks;
    ASSERT_EQ(kit.init(AdapterLink::matchTable(), callbacks.events()), KitSuccess);
    EXPECT_EQ(callbacks.take(),
              (std::vector<std::string>{"attach " + h(kit.handleOf(a)) + " 8192",
                                        "attach " + h(kit.handleOf(b)) + " 8195",
                                        "attach " + h(kit.handleOf(c)) + " 62103"}));
    EXPECT_NE(callbacks.threads.front(), std::this_thread::get_id());
    EXPECT_EQ(kit.handleOf(unplugged), 0u);
    EXPECT_EQ(kit.init(AdapterLink::matchTable(), callbacks.events()),
              SimulatedKit::StatusRegistered);
}

TEST(SimulatedKit, PlugAndUnplugGiveCallbacksAndFreshHandles) {
    VirtualClock clock;
    SimulatedKit kit(clock);
    const int id = kit.addAdapter({}, false);
    Callbacks callbacks;
    kit.init(AdapterLink::matchTable(), callbacks.events());
    EXPECT_TRUE(callbacks.take().empty());

    kit.plug(id);
    const DeviceHandle first = kit.handleOf(id);
    kit.unplug(id);
    kit.plug(id);
    const DeviceHandle second = kit.handleOf(id);
    kit.sync();
    EXPECT_NE(first, second);
    EXPECT_EQ(callbacks.take(),
              (std::vector<std::string>{"attach " + h(first) + " 8192", "detach " + h(first),
                                        "attach " + h(second) + " 8192"}));
    // The stale handle fails cleanly; the new one works.
    UsbDeviceInfo info;
    EXPECT_EQ(kit.getDeviceInfo(first, info), SimulatedKit::StatusNoDevice);
    EXPECT_EQ(kit.statusText(SimulatedKit::StatusNoDevice), "Device not attached");
    std::uint8_t frame[2] = {1, 0xF0};
    std::uint32_t moved = 99;
    EXPECT_EQ(kit.transferBulk(first, 0x02, false, frame, 2, moved, 4000),
              SimulatedKit::StatusNoDevice);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(kit.getDeviceInfo(second, info), KitSuccess);
    EXPECT_EQ(info.productId, 0x2000);

    // A duplicate arrival reports the same handle again; the unplug gives one detach.
    kit.duplicateArrival(id);
    kit.unplug(id);
    kit.sync();
    EXPECT_EQ(callbacks.take(),
              (std::vector<std::string>{"attach " + h(second) + " 8192", "detach " + h(second)}));
    kit.queueDetach(0x4711);
    kit.sync();
    EXPECT_EQ(callbacks.take(), (std::vector<std::string>{"detach 18193"}));
}

// The adapter met again, under a new handle after it re-enumerated or under the same one by a kit
// registered again (as a second program's link does), with its firmware running on: the status
// reply still to come (3 s after its OUT) comes to the IN there, the rest of a 2-packet write cut
// after its first packet (held in the spare buffer behind that reply) completes it, the rest's OUT
// waiting the 3 s for the firmware, and the dividers set before stay (10 and 10: no power-on).
TEST(SimulatedKit, AnAdapterMetAgainKeepsWhatItsFirmwareHolds) {
    Bytes write{2, 0x00, 0x00, 0x65, 0x40, 0x00}; // 101 registers from 0: two packets
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(i));
    const Bytes rest(write.begin() + 64, write.end());
    const Bytes bitRate{1, 0x90, 10, 10}, status{1, 0xF7};
    const struct {
        const char* name;
        void (*meetAgain)(SimulatedKit& kit, int id, Callbacks& callbacks);
        bool newHandle;
    } cases[] = {
        {"re-enumerated", [](SimulatedKit& kit, int id, Callbacks&) { kit.reenumerate(id); }, true},
        {"the kit registered again",
         [](SimulatedKit& kit, int, Callbacks& callbacks) {
             kit.uninit();
             kit.init(AdapterLink::matchTable(), callbacks.events());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        Callbacks callbacks;
        rig.kit.init(AdapterLink::matchTable(), callbacks.events());
        rig.kit.setUsbSide(rig.id, {.spareOutBuffers = 1});
        rig.adapter().recordFrames(true);
        const DeviceHandle before = rig.kit.handleOf(rig.id);
        rig.send(bitRate);
        rig.kit.delayReply(rig.id, 3000);
        rig.send(status);
        rig.kit.injectFault(rig.id, Fault::ShortOut);
        EXPECT_EQ(rig.send(write), 64u);
        callbacks.take();

        c.meetAgain(rig.kit, rig.id, callbacks);
        rig.kit.sync();
        const DeviceHandle after = rig.kit.handleOf(rig.id);
        EXPECT_EQ(after != before, c.newHandle);
        const std::vector<std::string> calls =
            c.newHandle
                ? std::vector<std::string>{"detach " + h(before), "attach " + h(after) + " 8192"}
                : std::vector<std::string>{"attach " + h(before) + " 8192"};
        EXPECT_EQ(callbacks.take(), calls);
        UsbDeviceInfo info;
        EXPECT_EQ(rig.kit.getDeviceInfo(before, info),
                  c.newHandle ? SimulatedKit::StatusNoDevice : KitSuccess);

        const std::uint64_t start = rig.clock.nowUs();
        EXPECT_EQ(rig.send(rest), 42u);
        EXPECT_EQ(rig.clock.nowUs() - start, 3'000'000u);
        EXPECT_EQ(rig.receive(), (Bytes{10, 10, 1, 1, 0}));
        EXPECT_EQ(rig.receive(), Bytes{0});
        EXPECT_EQ(rig.adapter().framesRun(), (std::vector<Bytes>{bitRate, status, write}));
        EXPECT_EQ(rig.exchange(status), (Bytes{10, 10, 1, 1, 0}));
    }
}

TEST(SimulatedKit, DeclinedAdapterGetsNoDetachAndUninitEndsCallbacks) {
    VirtualClock clock;
    SimulatedKit kit(clock);
    const int id = kit.addAdapter({});
    Callbacks callbacks;
    callbacks.accept = false;
    kit.init(AdapterLink::matchTable(), callbacks.events());
    kit.unplug(id);
    kit.sync();
    EXPECT_EQ(callbacks.take().size(), 1u); // the attach alone

    callbacks.accept = true;
    kit.plug(id);
    kit.sync();
    kit.uninit();
    kit.unplug(id);
    kit.plug(id);
    kit.sync();
    EXPECT_EQ(callbacks.take().size(), 1u);
    // Registering again reports the adapter anew.
    kit.init(AdapterLink::matchTable(), callbacks.events());
    EXPECT_EQ(callbacks.take(),
              (std::vector<std::string>{"attach " + h(kit.handleOf(id)) + " 8192"}));
}

TEST_F(SimFixture, InTransferLengths) {
    // Asked more than the reply: the reply (a short transfer).
    EXPECT_EQ(exchange({1, 0xF7}, 64), (Bytes{40, 40, 1, 1, 0}));
    // Asked less: the IN fails as an overflow with the bytes asked; the rest of the packet is gone.
    for (const std::uint32_t asked : {4u, 2u}) {
        send({1, 0xF7});
        Bytes reply(asked);
        std::uint32_t moved = 0;
        EXPECT_EQ(kit.transferBulk(kit.handleOf(id), 0x82, true, reply.data(), asked, moved, 4000),
                  SimulatedKit::StatusOverflow);
        EXPECT_EQ(moved, asked);
        const Bytes status{40, 40, 1, 1};
        EXPECT_EQ(reply, Bytes(status.begin(), status.begin() + asked)) << asked;
    }
    const std::uint64_t before = clock.nowUs();
    EXPECT_EQ(receive(), std::nullopt);
    EXPECT_EQ(clock.nowUs() - before, 4'000'000u);
    // The pipes are the adapter's: the other ones are refused.
    std::uint8_t byte = 0;
    std::uint32_t moved = 0;
    EXPECT_EQ(kit.transferBulk(kit.handleOf(id), 0x83, true, &byte, 1, moved, 4000),
              SimulatedKit::StatusWrongPipe);
    EXPECT_EQ(kit.transferBulk(kit.handleOf(id), 0x82, false, &byte, 1, moved, 4000),
              SimulatedKit::StatusWrongPipe);
}

// The adapter sends a reply a given time after its OUT; an IN waits for it at most its time-out,
// and until it is sent the adapter takes no OUT: an OUT waits for it at most its time-out, then
// fails with the frame not taken. Times on the kit's clock.
TEST_F(SimFixture, RepliesComeInTime) {
    const auto transfer = [&](bool read, Bytes& bytes, std::uint32_t timeoutMs) {
        std::uint32_t moved = 0;
        const std::uint64_t before = clock.nowUs();
        const KitStatus status =
            kit.transferBulk(kit.handleOf(id), read ? 0x82 : 0x02, read, bytes.data(),
                             static_cast<std::uint32_t>(bytes.size()), moved, timeoutMs);
        bytes.resize(moved);
        return std::make_pair(status == KitSuccess ? "moved " + std::to_string(moved) : "failed",
                              (clock.nowUs() - before) / 1000);
    };
    using Step = std::pair<std::string, std::uint64_t>; // outcome, milliseconds it took
    const Bytes revision{1, 0xF0}, status{1, 0xF7};
    Bytes out, in(8);
    // The reply 6 s after its OUT: the first IN waits 4 s in vain, the next OUT waits 2 s.
    kit.delayReply(id, 6000);
    EXPECT_EQ(transfer(false, out = revision, 4000), Step("moved 2", 0));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("failed", 4000));
    EXPECT_EQ(transfer(false, out = status, 4000), Step("moved 2", 2000));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("moved 2", 0));
    EXPECT_EQ(in, (Bytes{0x19, 0x00}));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("moved 5", 0));
    // The reply 9 s after its OUT: the OUT at 4 s waits 4 s in vain, its frame is not taken; an
    // IN at 8 s waits 1 s for the late reply, and nothing follows it.
    kit.delayReply(id, 9000);
    EXPECT_EQ(transfer(false, out = revision, 4000), Step("moved 2", 0));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("failed", 4000));
    EXPECT_EQ(transfer(false, out = status, 4000), Step("failed", 4000));
    EXPECT_EQ(transfer(true, in = Bytes(8), 50), Step("failed", 50));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("moved 2", 950));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("failed", 4000));
    // Replies on time again: at once.
    EXPECT_EQ(transfer(false, out = revision, 4000), Step("moved 2", 0));
    EXPECT_EQ(transfer(true, in = Bytes(8), 4000), Step("moved 2", 0));
}

// Each reply is sent when its frame has run on the bus at the clock set, and the adapter takes
// no OUT before: a read of 255 registers (2325 bit times) at 100 kHz and at 15.7 kHz (dividers
// 255 and 255, 63.75 us a bit time), an SPI read of 256 bytes after 3 written at 125 kHz.
TEST(SimulatedKit, AReplyComesWhenItsFrameHasRunOnTheBus) {
    const struct {
        const char* name;
        Bytes clock; // the frame that sets the clock
        Bytes read;
        std::uint32_t replyLength;
        std::uint64_t busUs;
    } cases[] = {
        {"I2C at 100 kHz", {1, 0x90, 40, 40}, {1, 0x40, 0, 1, 0, 255, 0x40, 0x41, 0}, 256, 23'250},
        {"I2C at 15.7 kHz",
         {1, 0x90, 255, 255},
         {1, 0x40, 0, 1, 0, 255, 0x40, 0x41, 0},
         256,
         148'219},
        {"SPI at 125 kHz", {1, 0x64, 3}, {1, 0x62, 0, 3, 1, 0, 0x03, 0, 0}, 256, 16'576},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        rig.send(c.clock);
        const std::uint64_t out = rig.clock.nowUs();
        rig.send(c.read);
        // The next frame waits for the reply: the adapter is busy until it has sent it.
        EXPECT_EQ(rig.send({1, 0xF0}), 2u);
        EXPECT_EQ(rig.clock.nowUs() - out, c.busUs);
        EXPECT_EQ(rig.receive(c.replyLength).value_or(Bytes{}).size(), c.replyLength);
        EXPECT_EQ(rig.receive(), (Bytes{0x19, 0x00}));
    }
}

// An IN is a host controller's: its buffer is the length asked in whole packets; it ends when
// the buffer is full or a short packet comes, and runs on into the next reply after a reply of
// whole packets (the adapter sends no zero-length packet); what does not fit stays for the next
// IN; bytes beyond the length asked in the last packet fail it.
TEST(SimulatedKit, AnInTakesPacketsAsAHostController) {
    const Bytes read63{1, 0x40, 0, 1, 0, 63, 0x40, 0x41, 0};   // a reply of 64 bytes
    const Bytes read255{1, 0x40, 0, 1, 0, 255, 0x40, 0x41, 0}; // 256 bytes
    const Bytes read319{1, 0x40, 0, 1, 1, 63, 0x40, 0x41, 0};  // 320 bytes
    using In = std::pair<std::string, std::uint32_t>;          // outcome, bytes moved
    const struct {
        const char* name;
        std::vector<Bytes> frames;
        std::vector<std::uint32_t> asked;
        std::vector<In> ins;
        bool zeroLength = false; // the adapter ends replies of whole packets with one
    } cases[] = {
        {"whole packets fill the buffer", {read255}, {256}, {{"ok", 256}}},
        {"a zero-length packet ends whole packets", {read255}, {300}, {{"ok", 256}}, true},
        {"a zero-length packet for the next IN",
         {read63, {1, 0xF0}},
         {64, 64, 64},
         {{"ok", 64}, {"ok", 0}, {"ok", 2}},
         true},
        {"whole packets and room left: the time-out", {read255}, {300}, {{"time-out", 256}}},
        {"the rest for the next IN", {read319}, {256, 64}, {{"ok", 256}, {"ok", 64}}},
        {"on into the next reply", {read63, {1, 0xF0}}, {128}, {{"ok", 66}}},
        {"a short packet ends it", {{1, 0xF0}, {1, 0xF7}}, {512, 512}, {{"ok", 2}, {"ok", 5}}},
        {"more than asked in the last packet", {{1, 0xF7}}, {4}, {{"overflow", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        rig.kit.setUsbSide(rig.id, {.zeroLengthPackets = c.zeroLength});
        for (const Bytes& frame : c.frames)
            rig.send(frame);
        std::vector<In> ins;
        for (const std::uint32_t asked : c.asked) {
            Bytes buffer(asked);
            std::uint32_t moved = 0;
            const KitStatus status = rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x82, true,
                                                          buffer.data(), asked, moved, 4000);
            ins.emplace_back(status == KitSuccess                     ? "ok"
                             : status == SimulatedKit::StatusTimeout  ? "time-out"
                             : status == SimulatedKit::StatusOverflow ? "overflow"
                                                                      : "failed",
                             moved);
        }
        EXPECT_EQ(ins, c.ins);
    }
}

// A firmware that sends what it has sends a reply of n bytes in two pieces, floor(n/2) bytes and
// then the rest, each ending the IN that takes it (a piece of whole packets by a zero-length
// packet), both when the frame has run: a read of 64 registers at 100 kHz (606 bit times) 6,060 us
// after its OUT, of 128 (1,182 bit times) 11,820 us. A reply of one byte comes whole. The faults
// of an IN befall the first piece.
TEST(SimulatedKit, AFirmwareSendingWhatItHasSendsItsRepliesInTwoPieces) {
    const Bytes read64{1, 0x40, 0, 1, 0, 64, 0x40, 0x41, 0x00};   // status + 64: 65 bytes
    const Bytes read128{1, 0x40, 0, 1, 0, 128, 0x40, 0x41, 0x00}; // 129 bytes
    Bytes registers{0};                                           // status, then 0x80, 0x81, ...
    for (int i = 0; i < 64; ++i)
        registers.push_back(static_cast<std::uint8_t>(0x80 + i));
    // outcome, bytes moved, microseconds the IN took
    using In = std::tuple<std::string, std::uint32_t, std::uint64_t>;
    const struct {
        const char* name;
        Bytes frame;
        std::optional<Fault> fault;
        std::vector<In> ins;
        Bytes joined = {}; // what the INs brought, one after the other (empty: not looked at)
    } cases[] = {
        {"65 bytes: 32, then 33", read64, {}, {{"ok", 32, 6060}, {"ok", 33, 0}}, registers},
        {"129 bytes: 64 ended by a zero-length packet, then 65",
         read128,
         {},
         {{"ok", 64, 11'820}, {"ok", 65, 0}}},
        {"2 bytes: 1, then 1", {1, 0xF0}, {}, {{"ok", 1, 0}, {"ok", 1, 0}}, {0x19, 0x00}},
        {"1 byte: whole", {1, 0x83}, {}, {{"ok", 1, 0}, {"time-out", 0, 4'000'000}}, {0x00}},
        {"a short IN: the first piece a byte less",
         read64,
         Fault::ShortIn,
         {{"ok", 31, 6060}, {"ok", 33, 0}}},
        {"an empty IN: the first piece lost",
         read64,
         Fault::EmptyIn,
         {{"ok", 0, 6060}, {"ok", 33, 0}}},
        {"a late reply: both pieces after the IN's time-out",
         read64,
         Fault::LateReply,
         {{"time-out", 0, 4'000'000}, {"ok", 32, 0}, {"ok", 33, 0}},
         registers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        Bytes write{2, 0x00, 0x00, 65, 0x40, 0x00};
        write.insert(write.end(), registers.begin() + 1, registers.end());
        ASSERT_EQ(rig.exchange(write), Bytes{0});
        rig.kit.setUsbSide(rig.id, {.replyInPieces = true});
        if (c.fault)
            rig.kit.injectFault(rig.id, *c.fault);
        rig.send(c.frame);
        std::vector<In> ins;
        Bytes joined;
        for (std::size_t i = 0; i < c.ins.size(); ++i) {
            Bytes buffer(512);
            std::uint32_t moved = 0;
            const std::uint64_t start = rig.clock.nowUs();
            const KitStatus status = rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x82, true,
                                                          buffer.data(), 512, moved, 4000);
            ins.emplace_back(status == KitSuccess                    ? "ok"
                             : status == SimulatedKit::StatusTimeout ? "time-out"
                                                                     : "failed",
                             moved, rig.clock.nowUs() - start);
            joined.insert(joined.end(), buffer.begin(), buffer.begin() + moved);
        }
        EXPECT_EQ(ins, c.ins);
        if (!c.joined.empty()) {
            EXPECT_EQ(joined, c.joined);
        }
    }
}

// The adapter's USB side: its controller takes an OUT's packets whole, into the firmware's
// buffer when the firmware is ready for one, or into a spare buffer while it still runs an
// earlier frame (here one whose reply is sent 100 ms after its OUT); a packet that finds no buffer
// waits, at most the OUT's time-out. The firmware gathers a frame by the packet count in its byte
// 0, whoever sent the packets, and starts it after its own time. At 100 kHz (10 us a bit).
TEST(SimulatedKit, TheAdapterTakesPacketsAsItsControllerAndFirmwareDo) {
    Bytes write{2, 0x00, 0x00, 0x65, 0x40, 0x00}; // 101 registers from 0: two packets
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(i));
    const Bytes rest(write.begin() + 64, write.end());
    const Bytes first(write.begin(), write.begin() + 64);
    const Bytes read{1, 0x40, 0, 1, 0, 1, 0x40, 0x41, 5};
    const struct {
        const char* name;
        UsbSide side;
        std::vector<Bytes> frames; // sent one after the other, the first answered late
        bool cutFirst = false;     // the first OUT moves half its packets
        std::vector<std::uint32_t> moved;
        std::vector<std::uint64_t> atUs; // of each OUT's end, from the first one's
        std::vector<Bytes> run;          // the frames the firmware ran
    } cases[] = {
        {"no spare buffer: the next OUT waits for the reply",
         {},
         {{1, 0xF7}, {1, 0xF0}},
         false,
         {2, 2},
         {0, 100'000},
         {{1, 0xF7}, {1, 0xF0}}},
        {"one spare buffer: one frame taken at once, the next waits for it to go",
         {.spareOutBuffers = 1},
         {{1, 0xF7}, {1, 0xF0}, {1, 0x44}},
         false,
         {2, 2, 2},
         {0, 0, 100'000},
         {{1, 0xF7}, {1, 0xF0}, {1, 0x44}}},
        {"two spare buffers",
         {.spareOutBuffers = 2},
         {{1, 0xF7}, {1, 0xF0}, {1, 0x44}},
         false,
         {2, 2, 2},
         {0, 0, 0},
         {{1, 0xF7}, {1, 0xF0}, {1, 0x44}}},
        {"a frame's own time: 30 ms before its 39 bits",
         {.firmwareUs = 30'000},
         {read, {1, 0xF0}},
         false,
         {9, 2},
         // The read's reply is late (100 ms); the status query starts 30 ms after it.
         {0, 100'000},
         {read, {1, 0xF0}}},
        {"a cut frame completed by its rest", {}, {write, rest}, true, {64, 42}, {0, 0}, {write}},
        {"a cut frame completed by another frame's bytes",
         {},
         {write, read},
         true,
         {64, 9},
         {0, 0},
         {[&] {
             Bytes mixed = first;
             mixed.insert(mixed.end(), read.begin(), read.end());
             return mixed;
         }()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        rig.kit.setUsbSide(rig.id, c.side);
        rig.adapter().recordFrames(true);
        const std::uint64_t start = rig.clock.nowUs();
        std::vector<std::uint32_t> moved;
        std::vector<std::uint64_t> at;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            if (i == 0) {
                rig.kit.delayReply(rig.id, 100);
                if (c.cutFirst)
                    rig.kit.injectFault(rig.id, Fault::ShortOut);
            }
            Bytes frame = c.frames[i];
            std::uint32_t n = 0;
            rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x02, false, frame.data(),
                                 static_cast<std::uint32_t>(frame.size()), n, 4000);
            moved.push_back(n);
            at.push_back(rig.clock.nowUs() - start);
        }
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(at, c.atUs);
        EXPECT_EQ(rig.adapter().framesRun(), c.run);
    }
}

// A frame's own time delays its reply: the status query after a read of 256 registers at 100 kHz
// (2,325 bits, 23,250 us) waits 30 ms more for the adapter.
TEST(SimulatedKit, TheFirmwaresOwnTimeComesBeforeTheBus) {
    SimRig rig;
    rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    rig.kit.setUsbSide(rig.id, {.firmwareUs = 30'000});
    const std::uint64_t out = rig.clock.nowUs();
    rig.send({1, 0x40, 0, 1, 0, 255, 0x40, 0x41, 0});
    EXPECT_EQ(rig.send({1, 0xF0}), 2u);
    EXPECT_EQ(rig.clock.nowUs() - out, 53'250u);
}

// A packet that finds no buffer within the OUT's time-out is not taken: with one spare buffer
// held by a frame behind a reply 5 s late, a third frame's OUT fails after 4 s with nothing moved.
TEST(SimulatedKit, AnOutFindingNoBufferTimesOut) {
    SimRig rig;
    rig.kit.setUsbSide(rig.id, {.spareOutBuffers = 1});
    rig.kit.delayReply(rig.id, 5000);
    EXPECT_EQ(rig.send({1, 0xF7}), 2u);
    EXPECT_EQ(rig.send({1, 0xF0}), 2u);
    const std::uint64_t before = rig.clock.nowUs();
    Bytes third{1, 0x44};
    std::uint32_t moved = 0;
    EXPECT_EQ(
        rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x02, false, third.data(), 2, moved, 4000),
        SimulatedKit::StatusTimeout);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(rig.clock.nowUs() - before, 4'000'000u);
}

TEST(SimulatedKit, PipesFollowTheProductId) {
    VirtualClock clock;
    SimulatedKit kit(clock);
    const SimAdapter& a = kit.adapter(kit.addAdapter({.productId = 0x2003}));
    EXPECT_EQ(a.inPipe(), 0x83u);
    EXPECT_EQ(a.outPipe(), 0x03u);
    const SimAdapter& b = kit.adapter(kit.addAdapter({.vendorId = 0x04CC, .productId = 0xF297}));
    EXPECT_EQ(b.inPipe(), 0x82u);
    EXPECT_EQ(b.outPipe(), 0x02u);
}

TEST_F(SimFixture, SerialDescriptorOnTheDefaultPipe) {
    std::array<std::uint8_t, 10> buffer{};
    std::uint32_t moved = 0;
    ASSERT_EQ(kit.transferDefaultPipe(kit.handleOf(id), true, buffer.data(), 10, moved,
                                      AdapterLink::SerialSetup, 10000),
              KitSuccess);
    EXPECT_EQ(moved, 10u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 10>{26, 3, 'Q', 0, 'V', 0, '2', 0, '0', 0}));
    std::array<std::uint8_t, 8> unknown{0x80, 0x06, 0x07, 0x03, 0x09, 0x04, 0x0A, 0x00};
    EXPECT_EQ(
        kit.transferDefaultPipe(kit.handleOf(id), true, buffer.data(), 10, moved, unknown, 10000),
        SimulatedKit::StatusStall);
}

TEST(SimulatedKit, Faults) {
    struct Case {
        const char* name;
        Fault fault;
        std::uint32_t outMoved;
        std::optional<Bytes> reply; // of 01 F7 read with 8 bytes; nothing: the IN failed
        bool unplugged;
    };
    const std::vector<Case> cases{
        {"short OUT", Fault::ShortOut, 0, std::nullopt, false},
        {"short IN", Fault::ShortIn, 2, Bytes{40, 40, 1, 1}, false},
        {"empty IN", Fault::EmptyIn, 2, Bytes{}, false},
        {"no answer", Fault::NoAnswer, 2, std::nullopt, false},
        {"unplugged at OUT", Fault::UnplugAtOut, 0, std::nullopt, true},
        {"unplugged at IN", Fault::UnplugAtIn, 2, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        Callbacks callbacks;
        rig.kit.init(AdapterLink::matchTable(), callbacks.events());
        const DeviceHandle handle = rig.kit.handleOf(rig.id);
        rig.kit.injectFault(rig.id, c.fault);
        Bytes frame{1, 0xF7};
        std::uint32_t moved = 0;
        rig.kit.transferBulk(handle, 0x02, false, frame.data(), 2, moved, 4000);
        EXPECT_EQ(moved, c.outMoved);
        Bytes reply(8);
        const KitStatus status =
            rig.kit.transferBulk(handle, 0x82, true, reply.data(), 8, moved, 4000);
        reply.resize(moved);
        EXPECT_EQ(status == KitSuccess ? std::optional(reply) : std::nullopt, c.reply);
        rig.kit.sync();
        EXPECT_EQ(callbacks.take().size(), c.unplugged ? 2u : 1u);
        EXPECT_EQ(rig.kit.isPlugged(rig.id), !c.unplugged);
        // One-shot: the next round trip is whole again.
        if (!c.unplugged) {
            EXPECT_EQ(rig.exchange({1, 0xF7}), (Bytes{40, 40, 1, 1, 0}));
        }
    }
}

// A transaction error on an OUT: the adapter took the frame (a read of register 5, 0x5A) and
// answers it, the host saw the handshake fail and starts its data toggle of the OUT endpoint again
// while the adapter does not. Unless the endpoint's halt is then cleared on both sides (the kit
// clears it itself at first) or the adapter re-enumerates, the adapter acknowledges the next OUT
// packet as a copy and throws it away: the OUT reports its 2 bytes moved, but the firmware never
// runs the frame and no reply comes. The frame after it is taken.
TEST(SimulatedKit, ATransactionErrorSetsTheDataTogglesApartUntilTheHaltIsCleared) {
    const Bytes read{1, 0x40, 0, 1, 0, 1, 0x40, 0x41, 0x05};
    const Bytes revision{1, 0xF0}, status{1, 0xF7};
    const std::vector<std::string> taken{"OUT Transaction error, moved 0",
                                         "IN 00 5A",
                                         "OUT moved 2",
                                         "IN 19 00",
                                         "OUT moved 2",
                                         "IN 28 28 01 01 00"};
    std::vector<std::string> thrownAway = taken;
    thrownAway[3] = "IN Time-out";
    const struct {
        const char* name;
        UsbSide side;
        bool kitClearsHalts;
        std::optional<std::uint32_t> cleared; // the pipe whose halt the caller clears
        bool reenumerated;
        bool thrown; // the revision frame after the error thrown away
    } cases[] = {
        {"the kit clears the halt", {}, true, {}, false, false},
        {"an adapter keeping its toggle", {.keepsToggleOnClearHalt = true}, true, {}, false, true},
        {"nobody clears the halt", {}, false, {}, false, true},
        {"the caller clears the OUT endpoint's halt", {}, false, 0x02, false, false},
        {"the caller clears the IN endpoint's halt alone", {}, false, 0x82, false, true},
        {"the caller clears the halt of an adapter keeping its toggle",
         {.keepsToggleOnClearHalt = true},
         false,
         0x02,
         false,
         true},
        {"re-enumerated, nobody clears the halt", {}, false, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        ASSERT_EQ(rig.exchange({1, 0x00, 0, 2, 0x40, 0x05, 0x5A}), Bytes{0});
        rig.kit.setUsbSide(rig.id, c.side);
        rig.kit.setClearsHaltsItself(c.kitClearsHalts);
        rig.adapter().recordFrames(true);
        rig.kit.frameLog().clear();
        std::vector<std::string> steps;
        const auto out = [&](Bytes frame) {
            std::uint32_t moved = 99;
            const KitStatus result =
                rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x02, false, frame.data(),
                                     static_cast<std::uint32_t>(frame.size()), moved, 4000);
            steps.push_back("OUT " +
                            (result == KitSuccess ? "" : rig.kit.statusText(result) + ", ") +
                            "moved " + std::to_string(moved));
        };
        const auto in = [&] {
            Bytes buffer(64);
            std::uint32_t moved = 0;
            const KitStatus result = rig.kit.transferBulk(rig.kit.handleOf(rig.id), 0x82, true,
                                                          buffer.data(), 64, moved, 100);
            std::string text = "IN";
            if (result != KitSuccess)
                text += " " + rig.kit.statusText(result);
            for (std::uint32_t i = 0; i < moved; ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", buffer[i]);
                text += hex;
            }
            steps.push_back(text);
        };
        rig.kit.injectFault(rig.id, Fault::TransactionError);
        out(read);
        if (c.cleared)
            rig.kit.clearHalt(rig.kit.handleOf(rig.id), *c.cleared);
        if (c.reenumerated)
            rig.kit.reenumerate(rig.id);
        in();
        out(revision);
        in();
        out(status);
        in();
        EXPECT_EQ(steps, c.thrown ? thrownAway : taken);
        const std::vector<Bytes> run = c.thrown ? std::vector<Bytes>{read, status}
                                                : std::vector<Bytes>{read, revision, status};
        EXPECT_EQ(rig.adapter().framesRun(), run);
        EXPECT_EQ(FrameLog::line(rig.kit.frameLog().records().at(0)), "OUT 0 [Transaction error]");
    }
}

TEST_F(SimFixture, PersistentFaultLastsUntilCleared) {
    kit.injectFault(id, Fault::ShortIn, true);
    EXPECT_EQ(exchange({1, 0xF0}), Bytes{0x19});
    EXPECT_EQ(exchange({1, 0xF7}), (Bytes{40, 40, 1, 1}));
    kit.clearFaults(id);
    EXPECT_EQ(exchange({1, 0xF0}), (Bytes{0x19, 0x00}));
}

TEST_F(SimFixture, FrameLogInMemoryAndInAFile) {
    const std::string path = ::testing::TempDir() + "frame_log_test.txt";
    std::remove(path.c_str());
    ASSERT_TRUE(kit.frameLog().setFile(path));
    exchange({1, 0xF0}, 2);
    receive(2);
    kit.injectFault(id, Fault::ShortOut);
    send({1, 0x90, 10, 10});
    const auto records = kit.frameLog().records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].direction, TransferDirection::In);
    EXPECT_EQ(records[2].status, SimulatedKit::StatusTimeout);
    EXPECT_EQ(kit.frameLog().outFrames(), (std::vector<Bytes>{{1, 0xF0}, {}}));
    kit.frameLog().setFile("");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "OUT 2 01 F0\nIN 2 19 00\nIN 0 [Time-out]\nOUT 0\n");
    kit.frameLog().clear();
    EXPECT_TRUE(kit.frameLog().records().empty());
    // Each bulk transfer's record holds the time-out it was given.
    Bytes revision{1, 0xF0}, reply(8);
    std::uint32_t moved = 0;
    kit.transferBulk(kit.handleOf(id), 0x02, false, revision.data(), 2, moved, 1500);
    kit.transferBulk(kit.handleOf(id), 0x82, true, reply.data(), 8, moved, 250);
    std::vector<std::uint32_t> timeouts;
    for (const FrameRecord& record : kit.frameLog().records())
        timeouts.push_back(record.timeoutMs);
    EXPECT_EQ(timeouts, (std::vector<std::uint32_t>{1500, 250}));
}

// A log file that stops taking lines (here a file size limit of 20 transfer pairs) keeps every
// whole line written before, says so once on standard error and takes no line after, even
// when the file could grow again; the log in memory goes on.
TEST_F(SimFixture, FrameLogThatCannotBeWrittenSaysSoOnceAndStops) {
    const std::string path = ::testing::TempDir() + "frame_log_full_test.txt";
    std::remove(path.c_str());
    ASSERT_TRUE(kit.frameLog().setFile(path));
    std::string pair;
    for (int i = 0; i < 20; ++i)
        pair += "OUT 2 01 F0\nIN 2 19 00\n";
    ::testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(pair.size());
        ASSERT_TRUE(limit.active());
        for (int i = 0; i < 30; ++i)
            exchange({1, 0xF0}, 2);
    }
    exchange({1, 0xF0}, 2);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "simulator: the frame log " + path +
                          " could not be written (File too large); later transfers are not "
                          "logged\n");
    EXPECT_EQ(kit.frameLog().records().size(), 62u);
    kit.frameLog().setFile("");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), pair);
}

TEST_F(SimFixture, TimingModelCountsUsbFramesAndBusBits) {
    bus().add(0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    // A one-byte register read: each round trip waits for the next 1 ms USB frame.
    for (int i = 0; i < 10; ++i)
        exchange({1, 0x40, 0, 1, 0, 1, 0x40, 0x41, 0}, 2);
    EXPECT_EQ(adapter().modelledUs(), 10'050u);
    // 256 bytes at 100 kHz: 2334 bit times of 10 us, one packet out, five packets in.
    const std::uint64_t start = adapter().modelledUs();
    exchange({1, 0x40, 0, 1, 1, 0, 0x40, 0x41, 0}, 257);
    EXPECT_EQ(adapter().modelledUs() - start, 23'340u + 50 + 250);
    EXPECT_EQ(kit.modelledUs(), adapter().modelledUs());
    // The clock moves by the bus time alone: each reply is sent when its frame has run on the
    // bus, ten times 39 bit times and then 2334.
    EXPECT_EQ(clock.nowUs(), 27'240u);
}

} // namespace
