// The adapter link on the libusb kit, with libusb's Linux backend finding the simulated adapters
// as USB devices (udev, sysfs, usbfs) and their firmware answering every URB.

#include "emulator/RegisterChip.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "link/AdapterLink.h"
#include "link/Frames.h"
#include "link/I2cRoutines.h"
#include "link/LibusbKit.h"
#include "link/Transaction.h"
#include "support/FirstExchange.h"
#include "support/FramesRun.h"
#include "support/LateReplyCases.h"
#include "support/TestLinkHost.h"
#include "usbmock/LibusbPath.h"
#include "usbmock/UsbMockBed.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Waits for what libusb's event thread does after a udev event; fails the test after 10 s.
bool eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The transfers of the kit's frame log as its lines (direction, length, bytes), without the kit's
// own status codes (they differ by kit; the link's messages carry them).
std::vector<std::string> transfers(SimulatedKit& kit) {
    std::vector<std::string> lines;
    for (FrameRecord r : kit.frameLog().records()) {
        r.statusText = r.status == KitSuccess ? "" : "failed";
        lines.push_back(FrameLog::line(r));
    }
    return lines;
}

std::string hex(const Bytes& bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02x" : " %02x", b);
        text += digits;
    }
    return text;
}

AdapterConfig adapter(std::uint16_t productId, const char* serial, std::uint8_t revision = 0x19) {
    AdapterConfig config;
    config.productId = productId;
    config.serial = serial;
    config.revision = revision;
    return config;
}

// The link and a test window on one kit.
struct LinkRun {
    TestLinkHost host;
    AdapterLink link;
    TestWindow window{link, host};
    LinkRun(UsbKit& kit, std::span<const PipeRange> pipes) : link(kit, host) {
        link.setPipeTable(pipes);
    }
};

class UsbLink : public ::testing::Test {
protected:
    VirtualClock clock;
    SimulatedKit sim{clock};
    UsbMockBed bed{sim};
    std::atomic<DeviceHandle> attached{0}; // by startKit's kit
    BedLibusbKit kit{bed};
    std::unique_ptr<LinkRun> run;

    void start(std::span<const PipeRange> pipes = i2cPipeTable()) {
        bed.mirror();
        run = std::make_unique<LinkRun>(kit, pipes);
        run->window.start();
        run->window.runPosted();
    }
    AdapterLink& link() { return run->link; }
    TestWindow& window() { return run->window; }
    std::vector<std::string>& messages() { return run->host.messages; }
    // Waits for the kit's callbacks of a plugging, then runs the window work they posted.
    bool settleTo(std::uint32_t devices) {
        const bool reached = eventually([&] { return link().deviceCount() == devices; });
        window().runPosted();
        return reached;
    }

    // The kit started on its own, without a link, with the plugged adapters of product 0x2000
    // made devices: the handle of the one it reported (0 when it did not start).
    DeviceHandle startKit() {
        bed.mirror();
        attached = 0;
        UsbKit::Events events;
        events.attach = [this](DeviceHandle handle, const UsbDeviceInfo&) {
            attached = handle;
            return true;
        };
        if (kit.init({{0x18E4, 0x2000}}, std::move(events)) != KitSuccess)
            return 0;
        return attached.load();
    }
    // An OUT of `frame` through the kit: "ok", or libusb's name of its failure.
    std::string send(DeviceHandle device, Bytes frame) {
        std::uint32_t moved = 0;
        const KitStatus status =
            kit.transferBulk(device, 0x02, false, frame.data(),
                             static_cast<std::uint32_t>(frame.size()), moved, 1000);
        return status == KitSuccess ? "ok" : kit.statusText(status);
    }
    // An IN of up to `length` bytes through the kit: the bytes in hex, or libusb's name of its
    // failure.
    std::string receive(DeviceHandle device, std::uint32_t length) {
        Bytes buffer(length);
        std::uint32_t moved = 0;
        const KitStatus status =
            kit.transferBulk(device, 0x82, true, buffer.data(), length, moved, 1000);
        if (status != KitSuccess)
            return kit.statusText(status);
        buffer.resize(moved);
        return hex(buffer);
    }
};

TEST_F(UsbLink, DescriptorsAreTheSimulatedAdaptersOwn) {
    // The device descriptor of the sysfs entry is what the adapter answers on its default pipe;
    // the endpoints are the pipes of both programs' tables for the product id.
    for (const std::uint16_t product : {0x2000, 0x2003, 0xF297}) {
        SCOPED_TRACE(product);
        AdapterConfig config = adapter(product, "QV2000123456");
        if (product == 0xF297)
            config.vendorId = 0x04CC;
        const int id = sim.addAdapter(config);
        std::array<std::uint8_t, 18> device{};
        std::uint32_t moved = 0;
        ASSERT_EQ(sim.transferDefaultPipe(sim.handleOf(id), true, device.data(), 18, moved,
                                          {0x80, 0x06, 0x00, 0x01, 0, 0, 18, 0}, 1000),
                  KitSuccess);
        const SimAdapter& a = sim.adapter(id);
        const Bytes all = UsbMockBed::descriptors(config, static_cast<std::uint8_t>(a.inPipe()),
                                                  static_cast<std::uint8_t>(a.outPipe()));
        EXPECT_EQ(Bytes(all.begin(), all.begin() + 18), Bytes(device.begin(), device.end()));
        for (const auto table : {i2cPipeTable(), spiPipeTable()}) {
            std::uint32_t in = 0, out = 0;
            ASSERT_TRUE(AdapterLink::pipesFor(table, product, in, out));
            EXPECT_EQ(in, a.inPipe());
            EXPECT_EQ(out, a.outPipe());
        }
    }
    bed.mirror();
    // libusb reads the same bytes from sysfs.
    libusb_context* context = nullptr;
    ASSERT_EQ(libusb_init(&context), 0);
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    ASSERT_EQ(count, 3);
    int checked = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor d{};
        ASSERT_EQ(libusb_get_device_descriptor(list[i], &d), 0);
        libusb_config_descriptor* c = nullptr;
        ASSERT_EQ(libusb_get_active_config_descriptor(list[i], &c), 0);
        const libusb_interface_descriptor& alt = c->interface[0].altsetting[0];
        std::uint32_t in = 0, out = 0;
        ASSERT_TRUE(AdapterLink::pipesFor(d.idProduct, in, out));
        ASSERT_EQ(alt.bNumEndpoints, 2);
        EXPECT_EQ(alt.endpoint[0].bEndpointAddress, in);
        EXPECT_EQ(alt.endpoint[1].bEndpointAddress, out);
        EXPECT_EQ(alt.bInterfaceClass, 0xFF);
        libusb_free_config_descriptor(c);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    libusb_free_device_list(list, 1);
    libusb_exit(context);
}

// Start-up with one and with two adapters: the same adapter items and the same transfers, in the
// same order, as on the simulated kit. libusb announces the devices present at its start newest
// first (by bus order, each put at the front of its list), the simulated kit in the order of
// adding: the reference kit gets them in libusb's order.
TEST_F(UsbLink, StartUpSendsWhatTheSimulatedKitSees) {
    struct Case {
        std::vector<AdapterConfig> adapters;
        std::span<const PipeRange> pipes;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases{
        {{adapter(0x2000, "QV2000123456")}, i2cPipeTable(), {"SN QV20"}},
        {{adapter(0x2003, "QV2030000001", 0x51)}, spiPipeTable(), {"SN QV20"}},
        {{adapter(0x2000, "QV2000123456"), adapter(0x2003, "QV2100000001")},
         i2cPipeTable(),
         {"SN QV21", "SN QV20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        VirtualClock referenceClock;
        SimulatedKit reference(referenceClock);
        for (auto it = c.adapters.rbegin(); it != c.adapters.rend(); ++it)
            reference.addAdapter(*it);
        {
            LinkRun simulated(reference, c.pipes);
            simulated.window.start();
            reference.sync();
            simulated.window.runPosted();
            EXPECT_EQ(simulated.window.items, c.items);
        }

        sim.frameLog().clear();
        const int first = sim.adapterCount();
        for (const AdapterConfig& config : c.adapters)
            sim.addAdapter(config);
        start(c.pipes);
        EXPECT_EQ(window().items, c.items);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(transfers(sim), transfers(reference));
        EXPECT_FALSE(transfers(sim).empty());
        run.reset();
        for (int id = first; id < sim.adapterCount(); ++id)
            sim.unplug(id);
        bed.mirror();
    }
}

TEST_F(UsbLink, DeviceOfOtherIdsIsIgnored) {
    bed.addForeignDevice(0x18E4, 0x2001);
    bed.addForeignDevice(0x1D6B, 0x0002);
    sim.addAdapter(adapter(0x2003, "QV2100000001"));
    start();
    EXPECT_EQ(link().deviceCount(), 1u);
    EXPECT_EQ(window().items, std::vector<std::string>{"SN QV21"});
}

// Faults at the usbfs level: what the link reports for each.
TEST_F(UsbLink, UsbfsFaultsGiveTheLinksStatus) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    start();
    ASSERT_EQ(link().deviceCount(), 1u);
    const Bytes status = Frame::command(Cmd::AdapterStatus);
    Bytes reply;

    // A stalled OUT: the frame never reaches the firmware.
    sim.frameLog().clear();
    bed.failNextUrb(id, -EPIPE);
    EXPECT_EQ(link().BulkWrite(static_cast<std::uint32_t>(status.size()), status.data()), 0u);
    EXPECT_EQ(link().lastError(), LinkError::Transfer);
    EXPECT_TRUE(sim.frameLog().records().empty());
    // A short IN: the firmware's reply less one byte, no message. (The adapter in step first:
    // the link's own exchange after the failure would meet the fault.)
    ASSERT_TRUE(firstExchange(link()));
    sim.injectFault(id, Fault::ShortIn);
    EXPECT_EQ(query(link(), status, 5, reply), 4u);
    // A stalled IN after a frame the firmware took.
    sim.frameLog().clear();
    bed.failNextUrb(id, -EPIPE, static_cast<int>(sim.adapter(id).inPipe()));
    EXPECT_EQ(query(link(), status, 5, reply), 0u);
    EXPECT_EQ(sim.frameLog().outFrames(), std::vector<Bytes>{status});
    // An OUT that fails on the bus: the link's I/O failure.
    bed.failNextUrb(id, -EPROTO, static_cast<int>(sim.adapter(id).outPipe()));
    EXPECT_EQ(link().BulkWrite(static_cast<std::uint32_t>(status.size()), status.data()), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "WDU_Transfer() failed: error 0x9 (LIBUSB_ERROR_PIPE)",
                              "WDU_Transfer() failed: error 0x9 (LIBUSB_ERROR_PIPE)",
                              "WDU_Transfer() failed: error 0x1 (LIBUSB_ERROR_IO)",
                          }));
    // Each failure left the link usable.
    messages().clear();
    EXPECT_EQ(query(link(), status, 5, reply), 5u);
    EXPECT_TRUE(messages().empty());
}

// A reply is taken only for the frame it answers: after a read whose reply came late (it waits in
// the endpoint for the next IN URB) or that stalled (the endpoint stays halted until it is
// cleared), every later read gets its own frame's reply.
TEST_F(UsbLink, AReplyAnswersOnlyItsOwnFrame) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    auto& chip = sim.adapter(id).i2c().add(
        0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    chip.setReg(5, 0xAA);
    chip.setReg(6, 0xBB);
    start();
    const auto readRegister = [&](std::uint8_t reg) {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadByte(link(), 0x40, reg, buffer);
        return std::make_pair(int(status), int(buffer.at(1)));
    };
    const int in = static_cast<int>(sim.adapter(id).inPipe());
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string message;
    };
    const std::vector<Case> cases{
        {"reply after the time-out", [&] { sim.injectFault(id, Fault::LateReply); },
         "WDU_Transfer() failed: error 0x7 (LIBUSB_ERROR_TIMEOUT)"},
        {"stall with the reply kept", [&] { sim.injectFault(id, Fault::StallIn); },
         "WDU_Transfer() failed: error 0x9 (LIBUSB_ERROR_PIPE)"},
        {"stall of the endpoint", [&] { bed.failNextUrb(id, -EPIPE, in); },
         "WDU_Transfer() failed: error 0x9 (LIBUSB_ERROR_PIPE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        c.fault();
        EXPECT_EQ(readRegister(5).first, 255);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        messages().clear();
        EXPECT_EQ(readRegister(6), std::make_pair(0, 0xBB));
        EXPECT_EQ(readRegister(5), std::make_pair(0, 0xAA));
        EXPECT_TRUE(messages().empty());
    }
}

// After a stall, or a transaction error on the bus (usbfs's -EPROTO: libusb's I/O error), the kit
// clears the halt of the transfer's endpoint, once, and of no other; a time-out clears nothing.
TEST_F(UsbLink, AStallOrATransactionErrorClearsTheHaltOfItsEndpoint) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    const DeviceHandle device = startKit();
    ASSERT_NE(device, 0u);
    const Bytes status = Frame::command(Cmd::AdapterStatus);
    using Clears = std::pair<int, int>; // of the OUT endpoint 0x02, of the IN endpoint 0x82
    const struct {
        const char* name;
        std::function<void()> fault;
        bool read;
        std::string outcome;
        Clears clears;
    } cases[] = {
        {"transaction error of an OUT",
         [&] { bed.failNextUrb(id, -EPROTO, 0x02); },
         false,
         "LIBUSB_ERROR_IO",
         {1, 0}},
        {"transaction error of an IN",
         [&] { bed.failNextUrb(id, -EPROTO, 0x82); },
         true,
         "LIBUSB_ERROR_IO",
         {0, 1}},
        {"stall of an OUT",
         [&] { bed.failNextUrb(id, -EPIPE, 0x02); },
         false,
         "LIBUSB_ERROR_PIPE",
         {1, 0}},
        {"stall of an IN",
         [&] { bed.failNextUrb(id, -EPIPE, 0x82); },
         true,
         "LIBUSB_ERROR_PIPE",
         {0, 1}},
        {"time-out of an IN", [] {}, true, "LIBUSB_ERROR_TIMEOUT", {0, 0}},
        // Last: the adapter took the frame, and its reply stays in the IN endpoint.
        {"time-out of an OUT",
         [&] { sim.injectFault(id, Fault::TakenOutFails); },
         false,
         "LIBUSB_ERROR_TIMEOUT",
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Clears before{bed.clearHalts(id, 0x02), bed.clearHalts(id, 0x82)};
        c.fault();
        EXPECT_EQ(c.read ? receive(device, 5) : send(device, status), c.outcome);
        const Clears after{bed.clearHalts(id, 0x02), bed.clearHalts(id, 0x82)};
        EXPECT_EQ(Clears(after.first - before.first, after.second - before.second), c.clears)
            << "clear-halts of the OUT endpoint and of the IN endpoint";
    }
}

// The adapter took an OUT whole, but the host saw no handshake: libusb's I/O error. The host's
// side of the endpoint's data toggle starts again and the adapter's does not until a clear-halt:
// the kit clears the OUT endpoint's halt, so the adapter takes the next frame and answers it
// (without the clear-halt it would acknowledge the frame and throw it away).
TEST_F(UsbLink, AfterATransactionErrorTheAdapterTakesTheNextFrame) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    auto& chip = sim.adapter(id).i2c().add(
        0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    chip.setReg(5, 0xAA);
    chip.setReg(6, 0xBB);
    const DeviceHandle device = startKit();
    ASSERT_NE(device, 0u);
    const Bytes read5 = Frame::i2cWriteRead(0x40, 0x41, Bytes{5}, 1);
    const Bytes read6 = Frame::i2cWriteRead(0x40, 0x41, Bytes{6}, 1);
    sim.adapter(id).recordFrames(true);
    sim.injectFault(id, Fault::TransactionError);
    EXPECT_EQ(send(device, read5), "LIBUSB_ERROR_IO");
    EXPECT_EQ(bed.clearHalts(id, 0x02), 1);
    EXPECT_EQ(bed.clearHalts(id, 0x82), 0);
    EXPECT_EQ(send(device, read6), "ok");
    // Both frames' replies, in order: status 0 and the register.
    EXPECT_EQ(receive(device, 2), "00 aa");
    EXPECT_EQ(receive(device, 2), "00 bb") << "the frame after the transaction error got no reply";
    std::vector<std::string> frames;
    for (const Bytes& frame : sim.adapter(id).framesRun())
        frames.push_back(hex(frame));
    EXPECT_EQ(frames, (std::vector<std::string>{hex(read5), hex(read6)}))
        << "the frames the adapter ran";
}

// The kit answers each pipe the wMaxPacketSize of its endpoint in the descriptors, IN and OUT
// apart, and full speed's 64 for a pipe the descriptors do not give.
TEST_F(UsbLink, PacketSizeIsThatOfThePipesEndpoint) {
    const std::uint32_t pipes[] = {0x82, 0x02, 0x85, 0x05};
    const struct {
        std::uint16_t in, out;
        std::vector<std::uint32_t> sizes; // of `pipes`
    } cases[] = {
        {512, 64, {512, 64, 64, 64}},
        {64, 512, {64, 512, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "IN " << c.in << ", OUT " << c.out);
        bed.setPacketSizes(c.in, c.out);
        const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
        const DeviceHandle device = startKit();
        ASSERT_NE(device, 0u);
        std::vector<std::uint32_t> sizes;
        for (const std::uint32_t pipe : pipes)
            sizes.push_back(kit.packetSize(device, pipe));
        EXPECT_EQ(sizes, c.sizes) << "the packet sizes of the pipes 0x82, 0x02, 0x85, 0x05";
        kit.uninit();
        sim.unplug(id);
        bed.mirror();
    }
}

// A cut OUT counts the whole packets of its own endpoint: with IN packets of 512 bytes and OUT
// packets of 64 in the descriptors, a write of four packets cut after two (128 bytes) has its
// rest, from byte 128 on, sent before the next frame. The adapter runs the write whole, and the
// register read after it shows the chip.
TEST_F(UsbLink, ACutOutCountsThePacketsOfItsOwnEndpoint) {
    bed.setPacketSizes(512, 64);
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    RegisterChip& chip = sim.adapter(id).i2c().add(
        0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    start();
    ASSERT_EQ(kit.packetSize(link().activeDevice(), 0x02), 64u);
    ASSERT_EQ(kit.packetSize(link().activeDevice(), 0x82), 512u);
    Bytes write{0x04, 0x00, 0x00, 0xF5, 0x40, 0x00};
    for (int r = 0; r < 244; ++r)
        write.push_back(static_cast<std::uint8_t>(0x30 + r));
    sim.adapter(id).recordFrames(true);
    sim.injectFault(id, Fault::ShortOut);
    EXPECT_EQ(link().BulkWrite(250, write.data()), 128u);
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(I2CReadByte(link(), 0x40, 7, buffer).status, 0);
    EXPECT_EQ(buffer.at(1), 0x37);
    EXPECT_EQ(frameOfTwoCommands(sim.adapter(id)), "");
    ASSERT_FALSE(sim.adapter(id).framesRun().empty());
    EXPECT_EQ(sim.adapter(id).framesRun().front(), write);
    EXPECT_EQ(chip.reg(243), 0x30 + 243 - 256);
}

// An adapter the system keeps from the user (no udev rule) is not listed, and the message names
// the installed rule and the plugdev group; allowed and plugged in again, it is listed.
TEST_F(UsbLink, OpenRefusedForPermissionNamesTheUdevRule) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    bed.refuseOpen(id, EACCES);
    start();
    EXPECT_EQ(link().deviceCount(), 0u);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "The adapter 18e4:2000 cannot be opened: error 0x3 (LIBUSB_ERROR_ACCESS). Only "
                  "root may open the adapters until the udev rule " UDEV_RULE_FILE
                  " is in place (the package and cmake --install put it there): it gives them to "
                  "the user logged in at the seat and to the members of the group plugdev. Add "
                  "yourself to plugdev if no one logs in at a seat, and plug the adapter in "
                  "again."});
    EXPECT_EQ(messages().front().find("packaging/"), std::string::npos);
    bed.refuseOpen(id, 0);
    sim.unplug(id);
    sim.plug(id);
    bed.mirror();
    ASSERT_TRUE(settleTo(1));
    EXPECT_EQ(window().items, std::vector<std::string>{"SN QV20"});
}

// An IN that gets no answer ends after the link's time-out (four seconds of real time: libusb
// keeps it).
TEST_F(UsbLink, UnansweredReadTimesOut) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    start();
    const Bytes status = Frame::command(Cmd::AdapterStatus);
    Bytes reply;
    sim.injectFault(id, Fault::NoAnswer);
    EXPECT_EQ(query(link(), status, 5, reply), 0u);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"WDU_Transfer() failed: error 0x7 (LIBUSB_ERROR_TIMEOUT)"});
    messages().clear();
    EXPECT_EQ(query(link(), status, 5, reply), 5u);
    EXPECT_TRUE(messages().empty());
}

// A time-out of 0 is a wait for ever to libusb: the kit never hands it one. An IN given a
// time-out of 0 with nothing to come ends with the time-out (the bed answers nothing, so libusb
// alone decides when it ends); should it hang, the adapter is unplugged after 5 s to end it.
TEST_F(UsbLink, ATimeOutOfZeroIsNoWaitForEver) {
    const int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    bed.mirror();
    LibusbKit plain;
    std::atomic<DeviceHandle> device{0};
    UsbKit::Events events;
    events.attach = [&](DeviceHandle handle, const UsbDeviceInfo&) {
        device = handle;
        return true;
    };
    ASSERT_EQ(plain.init(AdapterLink::matchTable(), std::move(events)), KitSuccess);
    ASSERT_TRUE(eventually([&] { return device != 0; }));
    auto read = std::async(std::launch::async, [&] {
        Bytes buffer(64);
        std::uint32_t moved = 0;
        return plain.transferBulk(device.load(), 0x82, true, buffer.data(), 64, moved, 0);
    });
    const bool ended = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!ended) {
        sim.unplug(id);
        bed.mirror();
    }
    EXPECT_TRUE(ended) << "an IN with a time-out of 0 waited for ever";
    EXPECT_EQ(plain.statusText(read.get()), "LIBUSB_ERROR_TIMEOUT");
    plain.uninit();
}

TEST_F(UsbLink, UnplugInUseThenBackAndASecondArrival) {
    const int first = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    start();
    ASSERT_EQ(window().items, std::vector<std::string>{"SN QV20"});
    const Bytes status = Frame::command(Cmd::AdapterStatus);
    Bytes reply;

    // Gone: transfers fail with "no device" before udev tells, then the detach empties the list.
    sim.unplug(first);
    EXPECT_EQ(query(link(), status, 5, reply), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "WDU_Transfer() failed: error 0x4 (LIBUSB_ERROR_NO_DEVICE)"});
    bed.mirror();
    ASSERT_TRUE(settleTo(0));
    EXPECT_TRUE(window().items.empty());
    EXPECT_EQ(window().controlsReset, 1);

    // Back (with a new device number): listed and answering again.
    sim.plug(first);
    bed.mirror();
    ASSERT_TRUE(settleTo(1));
    EXPECT_EQ(window().items, std::vector<std::string>{"SN QV20"});
    messages().clear();
    EXPECT_EQ(query(link(), status, 5, reply), 5u);

    // A second adapter while the first one is in use.
    sim.addAdapter(adapter(0x2003, "QV2100000001"));
    bed.mirror();
    ASSERT_TRUE(settleTo(2));
    EXPECT_EQ(window().items, (std::vector<std::string>{"SN QV20", "SN QV21"}));
    EXPECT_EQ(window().checked, 1);
    EXPECT_EQ(query(link(), status, 5, reply), 5u);
    EXPECT_TRUE(messages().empty());
}

// Where the kit enumerates instead of taking hotplug notifications, arrivals and departures are
// found all the same.
TEST_F(UsbLink, PollingFindsArrivalsAndDepartures) {
    BedLibusbKit polling(bed,
                         {.forcePolling = true, .pollInterval = std::chrono::milliseconds(20)});
    sim.addAdapter(adapter(0x2000, "QV2000123456"));
    bed.mirror();
    LinkRun polled(polling, i2cPipeTable());
    polled.window.start();
    polled.window.runPosted();
    EXPECT_TRUE(polling.polling());
    EXPECT_EQ(polled.window.items, std::vector<std::string>{"SN QV20"});

    const int second = sim.addAdapter(adapter(0x2003, "QV2100000001"));
    bed.mirror();
    ASSERT_TRUE(eventually([&] { return polled.link.deviceCount() == 2; }));
    polled.window.runPosted();
    EXPECT_EQ(polled.window.items, (std::vector<std::string>{"SN QV20", "SN QV21"}));

    sim.unplug(second);
    bed.mirror();
    ASSERT_TRUE(eventually([&] { return polled.link.deviceCount() == 1; }));
    polled.window.runPosted();
    EXPECT_EQ(polled.window.items, std::vector<std::string>{"SN QV20"});
    EXPECT_TRUE(polled.host.messages.empty());
}

// The link on the libusb path with the adapter's time kept by the bed: each URB is answered on
// the simulator's clock within the time-out of its transfer, and the adapter sends a reply a given
// time after its OUT and takes no OUT before it has sent it.
class UsbLinkInTime : public ::testing::Test {
protected:
    VirtualClock clock;
    SimulatedKit sim{clock};
    int id = sim.addAdapter(adapter(0x2000, "QV2000123456"));
    LibusbPath kit{sim};
    std::unique_ptr<LinkRun> run;
    RegisterChip* chip = nullptr;

    void SetUp() override {
        chip = &sim.adapter(id).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        for (int r = 0; r < 256; ++r)
            chip->setReg(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(0x80 + r * 3));
        run = std::make_unique<LinkRun>(kit, i2cPipeTable());
        run->window.start();
        run->window.runPosted();
        ASSERT_EQ(run->link.deviceCount(), 1u);
        run->host.messages.clear();
        sim.frameLog().clear();
    }
    // "ok" when register 5 + n reads as the chip has it, "failed" when the read failed, else
    // what it showed with success.
    std::string readRegister(int n) {
        const auto reg = static_cast<std::uint8_t>(5 + n);
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadByte(run->link, 0x40, reg, buffer);
        if (status != 0)
            return "failed";
        return buffer.at(1) == chip->reg(reg) ? "ok"
                                              : "register " + std::to_string(reg) + " shown as " +
                                                    std::to_string(buffer.at(1));
    }
};

TEST_F(UsbLinkInTime, ALateReplyIsNeverTakenForAnotherFrame) {
    for (const LateReplyCase& c : lateReplyCases()) {
        SCOPED_TRACE(c.name);
        sim.delayReply(id, TransferTimeoutMs + c.lateMs);
        EXPECT_EQ(readRegister(0), "failed");
        clock.sleepMs(c.boxMs); // the user over the box of the failure
        int n = 0;
        EXPECT_EQ(commandOutcomes([&] { return readRegister(++n); }), expectedOutcomes(c));
        run->host.messages.clear();
    }
}

// The bed ends an IN URB as a host controller does: when its buffer is full (no error; what did
// not fit stays for the next IN) or a short packet comes; after a reply of whole packets with
// room left it waits for the time-out (the adapter sends no zero-length packet) and ends with
// the bytes it took.
TEST_F(UsbLinkInTime, AnInUrbEndsAsAHostControllerEndsIt) {
    const Bytes read255{1, 0x40, 0, 1, 0, 255, 0x40, 0x41, 0}; // a reply of 256 bytes
    const Bytes read319{1, 0x40, 0, 1, 1, 63, 0x40, 0x41, 0};  // 320 bytes
    using In = std::pair<std::string, std::uint32_t>;          // outcome, bytes moved
    const struct {
        const char* name;
        Bytes frame;
        std::vector<std::uint32_t> asked;
        std::vector<In> ins;
    } cases[] = {
        {"a full buffer ends it", read255, {256}, {{"ok", 256}}},
        {"the rest for the next IN", read319, {256, 64}, {{"ok", 256}, {"ok", 64}}},
        {"whole packets and room left: the time-out", read255, {300}, {{"time-out", 256}}},
    };
    const DeviceHandle device = run->link.activeDevice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t moved = 0;
        Bytes frame = c.frame;
        ASSERT_EQ(kit.transferBulk(device, 0x02, false, frame.data(),
                                   static_cast<std::uint32_t>(frame.size()), moved, 4000),
                  KitSuccess);
        std::vector<In> ins;
        for (const std::uint32_t asked : c.asked) {
            Bytes buffer(asked);
            const KitStatus status =
                kit.transferBulk(device, 0x82, true, buffer.data(), asked, moved, 4000);
            ins.emplace_back(status == KitSuccess   ? "ok"
                             : kit.timedOut(status) ? "time-out"
                                                    : "failed " + kit.statusText(status),
                             moved);
        }
        EXPECT_EQ(ins, c.ins);
    }
}

// A read's reply of whole packets, the status byte and 63 or 255 data bytes, ends the read with its
// last packet (the adapter sends nothing after it): the read gets every byte at once.
TEST_F(UsbLinkInTime, AReplyOfWholePacketsEndsItsRead) {
    for (const int count : {63, 255}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> buffer;
        const ReadResult result = I2CReadArray(run->link, 0x40, 0x00, count, buffer);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.complete);
        Bytes expected{0x00};
        for (int r = 0; r < count; ++r)
            expected.push_back(static_cast<std::uint8_t>(0x80 + r * 3));
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(run->host.messages, std::vector<std::string>{});
        run->host.messages.clear();
    }
}

// More bytes than asked in the last packet fail the read with libusb's overflow; none of them
// are taken, and the next read has its reply confirmed.
TEST_F(UsbLinkInTime, AReplyLongerThanAskedIsNotTaken) {
    const struct {
        const char* name;
        Bytes frame;
        std::uint32_t asked;
    } cases[] = {
        {"adapter status", {0x01, 0xF7}, 4},
        {"SPI exchange of 66 bytes", {0x01, 0x61, 0x00, 0x42, 0x03, 0x00, 0x00}, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes reply;
        EXPECT_EQ(query(run->link, c.frame, c.asked, reply), 0u);
        EXPECT_EQ(reply, Bytes(c.asked, 0));
        EXPECT_EQ(
            run->host.messages,
            std::vector<std::string>{"WDU_Transfer() failed: error 0x8 (LIBUSB_ERROR_OVERFLOW)"});
        run->host.messages.clear();
        sim.frameLog().clear();
        EXPECT_EQ(readRegister(3), "ok");
        // The emptying read, the link's 0xF0, its answer, the confirming read; OUT and IN.
        EXPECT_EQ(transfers(sim).size(), 6u);
        sim.frameLog().clear();
        EXPECT_EQ(readRegister(4), "ok");
        EXPECT_EQ(transfers(sim).size(), 2u);
    }
}

// The adapter's USB side on the libusb path, as the bed acts it out through the simulated adapter:
// frames waiting in its controller's spare buffer behind a reply 9 s late, at 15.7 kHz (a block of
// 256, then register reads); a two-packet write cut after its first packet, then register reads;
// zero-length packets after replies of whole packets (a read of 63 registers, then register
// reads); a late reply of whole packets (63 registers, 100 ms after its time-out) that an IN of
// two packets could take together with the next reply (a read of 64 registers of a chip that is
// not there: its own reply is the one status byte); a transaction error on the OUT of a block of
// 128 registers at 15.7 kHz, the adapter keeping its data toggle when its halt is cleared, then
// the block from 128. No command shows another's bytes as success, the adapter runs no frame of
// two commands, and the last commands succeed.
TEST_F(UsbLinkInTime, TheAdaptersUsbSideOnTheLibusbPath) {
    Bytes write{0x02, 0x00, 0x00, 0x65, 0x40, 0x00};
    for (int i = 0; i < 100; ++i)
        write.push_back(static_cast<std::uint8_t>(0x80 + i * 3)); // the registers as they are
    const auto blockFrom = [&](int first, int count) {
        std::vector<std::uint8_t> buffer;
        if (I2CReadArray(run->link, 0x40, static_cast<std::uint8_t>(first), count, buffer).status !=
            0)
            return std::string("failed");
        for (int r = 0; r < count; ++r)
            if (buffer.at(static_cast<std::size_t>(r) + 1) !=
                chip->reg(static_cast<std::uint8_t>(first + r)))
                return std::string("block shown with another frame's bytes");
        return std::string("ok");
    };
    const auto block = [&](int count) { return blockFrom(0, count); };
    // A read of 64 registers of a chip that is not there: "ok" when its own status (1) came.
    const auto absentChip = [&] {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadArray(run->link, 0x7E, 0, 64, buffer).status;
        return status == 1     ? std::string("ok")
               : status == 255 ? std::string("failed")
                               : "absent chip shown with status " + std::to_string(status);
    };
    const struct {
        const char* name;
        UsbSide side;
        std::function<void()> fault;
        std::function<std::string(int)> command; // the n-th after the fault (from 1)
    } cases[] = {
        {"a frame waiting in a spare buffer",
         {.spareOutBuffers = 1},
         [&] {
             ASSERT_TRUE(sendFrame(run->link, Bytes{0x01, 0x90, 255, 255}));
             sim.delayReply(id, TransferTimeoutMs + 9000);
             EXPECT_EQ(readRegister(0), "failed");
         },
         [&](int n) { return n == 1 ? block(256) : readRegister(n); }},
        {"a frame cut between packets",
         {},
         [&] {
             sim.injectFault(id, Fault::ShortOut);
             EXPECT_EQ(run->link.BulkWrite(106, write.data()), 64u);
         },
         [&](int n) { return readRegister(n); }},
        {"zero-length packets",
         {.zeroLengthPackets = true},
         [&] { EXPECT_EQ(block(63), "ok"); },
         [&](int n) { return readRegister(n); }},
        {"two replies running on into one IN",
         {},
         [&] {
             sim.delayReply(id, TransferTimeoutMs + 100);
             EXPECT_EQ(block(63), "failed");
         },
         [&](int n) { return n == 1 ? absentChip() : readRegister(n); }},
        {"a frame thrown away after a transaction error",
         {.keepsToggleOnClearHalt = true},
         [&] {
             ASSERT_TRUE(sendFrame(run->link, Bytes{0x01, 0x90, 255, 255}));
             sim.injectFault(id, Fault::TransactionError);
             EXPECT_EQ(block(128), "failed");
         },
         [&](int n) { return n == 1 ? blockFrom(128, 128) : readRegister(n); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.setUsbSide(id, c.side);
        sim.adapter(id).recordFrames(true);
        c.fault();
        std::vector<std::string> outcomes;
        for (int n = 1; n <= 6; ++n)
            outcomes.push_back(c.command(n));
        for (const std::string& outcome : outcomes)
            EXPECT_TRUE(outcome == "ok" || outcome == "failed")
                << ::testing::PrintToString(outcomes);
        EXPECT_EQ(std::vector<std::string>(outcomes.end() - 3, outcomes.end()),
                  std::vector<std::string>(3, "ok"));
        EXPECT_EQ(frameOfTwoCommands(sim.adapter(id)), "");
        sim.adapter(id).recordFrames(false);
        clock.sleepMs(30000);
        run->host.messages.clear();
    }
}

} // namespace
