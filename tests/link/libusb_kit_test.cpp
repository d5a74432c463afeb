/*
 * Tests the parts of the libusb-based kit that need no device, then starts and stops the kit on
 * the host. DeviceTracker turns arrivals and departures, keyed by bus, address and port path, into
 * handles. The match table is checked in two stages. The bulk-in helpers size the receive buffer
 * and copy back no more than was asked. Control setups are decoded and checked against direction
 * and buffer. Kit statuses map to and from libusb errors. The lifecycle test runs once with
 * hotplug and once with forced polling.
 */
#include "link/AdapterLink.h"
#include "link/LibusbDetail.h"
#include "link/LibusbKit.h"

#include <gtest/gtest.h>

#include <set>

using namespace usbdetail;

namespace {

// Ports fill from index 0 upward, and depth ends as the number of ports given.
DeviceKey key(std::uint8_t bus, std::uint8_t address, std::initializer_list<std::uint8_t> ports) {
    DeviceKey k;
    k.bus = bus;
    k.address = address;
    for (const auto port : ports)
        k.ports[k.depth++] = port;
    return k;
}

// A and B differ both in address and in port path.
const DeviceKey A = key(1, 5, {2});
const DeviceKey B = key(1, 6, {3, 1});

} // namespace

// Only the first arrival returns a handle, whether or not it has been accepted since. The
// departure of an accepted device returns that same handle, and only once.
TEST(DeviceTracker, RepeatedArrivalIsReportedOnce) {
    DeviceTracker t;
    const DeviceHandle h = t.arrive(A);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(t.arrive(A), 0u);
    t.accept(A);
    EXPECT_EQ(t.arrive(A), 0u);
    EXPECT_EQ(t.depart(A), h);
    EXPECT_EQ(t.depart(A), 0u) << "a second departure is not reported";
}

// A device that arrived but was never accepted is dropped quietly when it departs. Because it is
// forgotten, its next arrival returns a fresh handle.
TEST(DeviceTracker, DepartureOfUnknownOrUntakenDeviceIsIgnored) {
    DeviceTracker t;
    EXPECT_EQ(t.depart(A), 0u);
    // Declined, or not opened: its departure is not reported, but it is forgotten.
    EXPECT_NE(t.arrive(B), 0u);
    EXPECT_EQ(t.depart(B), 0u);
    EXPECT_FALSE(t.known(B));
    EXPECT_NE(t.arrive(B), 0u) << "plugged in again, it is announced again";
}

// Over three rounds each arrival must give a handle never seen before. This holds in round 2 too,
// after forgetAll, so clearing the tracker does not restart the numbering. Zero is never handed
// out.
TEST(DeviceTracker, HandlesAreNeverReused) {
    DeviceTracker t;
    std::set<DeviceHandle> seen;
    for (int round = 0; round < 3; ++round) {
        for (const DeviceKey& k : {A, B}) {
            const DeviceHandle h = t.arrive(k);
            EXPECT_TRUE(seen.insert(h).second) << h;
            t.accept(k);
        }
        EXPECT_NE(t.depart(A), 0u);
        if (round == 1)
            t.forgetAll(); // a kit stopped and started again
        else
            EXPECT_NE(t.depart(B), 0u);
    }
    EXPECT_EQ(seen.count(0), 0u);
}

// Each key differs from the first in a single way: bus, address, port, path depth, or an empty
// path. All six get handles, so every field counts toward identity.
TEST(DeviceTracker, KeysDifferInEveryField) {
    const DeviceKey keys[] = {key(1, 5, {2}), key(2, 5, {2}),    key(1, 6, {2}),
                              key(1, 5, {3}), key(1, 5, {2, 1}), key(1, 5, {})};
    DeviceTracker t;
    for (const DeviceKey& k : keys)
        EXPECT_NE(t.arrive(k), 0u);
}

// missing returns the known keys that are absent from the enumeration given, in the order A, B, C,
// whatever order that enumeration has.
TEST(DeviceTracker, MissingListsKnownDevicesNoLongerEnumerated) {
    DeviceTracker t;
    const DeviceKey C = key(2, 9, {1, 4});
    for (const DeviceKey& k : {A, B, C})
        t.arrive(k);
    EXPECT_EQ(t.missing({C, A, B}), std::vector<DeviceKey>{});
    EXPECT_EQ(t.missing({C}), (std::vector<DeviceKey>{A, B}));
    EXPECT_EQ(t.missing({key(1, 7, {2})}), (std::vector<DeviceKey>{A, B, C}))
        << "a new address at the same port is another device";
}

// The first entry gives only vendor and product, so its zero fields accept any value. The cases
// show that the two fields after the ids decide matchesDevice. The last three fields matter only
// to matches.
TEST(MatchTable, DeviceAndInterfaceFields) {
    const std::vector<UsbMatch> table{{0x18E4, 0x2000},
                                      {0x1234, 0x0001, 0xFF, 0x01, 0x0A, 0x02, 0x03}};
    const struct {
        DeviceIds device;
        bool device_only, full;
    } cases[] = {
        {{0x18E4, 0x2000, 0x00, 0x00, 0x00, 0x00, 0x00}, true, true},
        {{0x18E4, 0x2000, 0xFF, 0x07, 0xFF, 0x01, 0x02}, true, true}, // 0 matches any
        {{0x18E4, 0x2003}, false, false},
        {{0x18E5, 0x2000}, false, false},
        {{0x1234, 0x0001, 0xFF, 0x01, 0x0A, 0x02, 0x03}, true, true},
        {{0x1234, 0x0001, 0xFE, 0x01, 0x0A, 0x02, 0x03}, false, false},
        {{0x1234, 0x0001, 0xFF, 0x02, 0x0A, 0x02, 0x03}, false, false},
        {{0x1234, 0x0001, 0xFF, 0x01, 0x0B, 0x02, 0x03}, true, false},
        {{0x1234, 0x0001, 0xFF, 0x01, 0x0A, 0x00, 0x03}, true, false},
        {{0x1234, 0x0001, 0xFF, 0x01, 0x0A, 0x02, 0x04}, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchesDevice(table, c.device), c.device_only) << std::hex << c.device.productId;
        EXPECT_EQ(matches(table, c.device), c.full) << std::hex << c.device.productId;
    }
    // Each entry of the adapter's own table must match a device with its own ids and 0xFF in every
    // other field.
    for (const UsbMatch& m : AdapterLink::matchTable())
        EXPECT_TRUE(matches(AdapterLink::matchTable(),
                            {m.vendorId, m.productId, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// The length asked rounded up to whole packets and no more: a reply of whole packets fills the
// buffer and ends the transfer (the adapter sends no zero-length packet after it).
TEST(BulkIn, BufferIsTheAskedLengthInWholePackets) {
    const struct {
        std::uint32_t asked, packet;
        std::uint64_t full;
    } cases[] = {
        {0, 64, 0},
        {1, 64, 64},
        {10, 64, 64},
        {63, 64, 64},
        {64, 64, 64},
        {65, 64, 128},
        {256, 64, 256},
        {300, 64, 320},
        {4096, 64, 4096},
        {10, 0, 64},
        {512, 512, 512},
        {513, 512, 1024},
        {0xFFFFFFFF, 64, 0x100000000},
    };
    // A packet size of 0 is treated as 64. Then 300 at 64 rounds up to five packets, 320 bytes.
    // Asking for 0xFFFFFFFF gives 0x100000000, which does not wrap.
    for (const auto& c : cases)
        EXPECT_EQ(inBufferLength(c.asked, c.packet), c.full) << c.asked << " " << c.packet;
}

// The caller gets at most what it asked for; more bytes than that fail the transfer as an
// overflow (libusb's -8), whatever libusb said, unless libusb already reported a failure.
TEST(BulkIn, CopyBackStopsAtTheAskedLengthAndReportsTheExcess) {
    // Received bytes hold their index + 1, and out is pre-filled with 0xEE. That makes any byte
    // copied past the asked length, or left uncopied, visible in the 12-byte buffer.
    std::vector<std::uint8_t> received(64);
    for (std::size_t i = 0; i < received.size(); ++i)
        received[i] = static_cast<std::uint8_t>(i + 1);
    // With 11 received and 10 asked, ten bytes are copied and the status is 8. A libusb failure of
    // 7 stays 7 even with excess bytes. Five received copy five with success, and an ask of 0
    // copies nothing.
    const struct {
        std::uint32_t received, asked, moved;
        KitStatus libusb, status;
    } cases[] = {
        {64, 10, 10, 0, 8}, {11, 10, 10, 0, 8}, {5, 10, 5, 0, 0},   {0, 10, 0, 0, 0},
        {10, 10, 10, 0, 0}, {64, 0, 0, 0, 8},   {11, 10, 10, 7, 7}, {3, 10, 3, 7, 7},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out(12, 0xEE);
        std::uint32_t moved = 99;
        EXPECT_EQ(copyBack(received.data(), c.received, out.data(), c.asked, moved, c.libusb),
                  c.status)
            << c.received << " of " << c.asked;
        EXPECT_EQ(moved, c.moved);
        for (std::uint32_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], i < c.moved ? i + 1 : 0xEE) << i;
    }
}

// Bit 7 of the endpoint address must be set exactly for reads. An address of 0x182 does not fit in
// a byte and is refused.
TEST(BulkPipe, DirectionBitMustAgreeWithReadFlag) {
    EXPECT_TRUE(pipeFits(0x82, true));
    EXPECT_TRUE(pipeFits(0x83, true));
    EXPECT_TRUE(pipeFits(0x02, false));
    EXPECT_FALSE(pipeFits(0x02, true));
    EXPECT_FALSE(pipeFits(0x82, false));
    EXPECT_FALSE(pipeFits(0x182, true));
}

// The eight setup bytes are the request type, the request, and then value, index and length, each
// little-endian. So 0x34, 0x12 decodes to 0x1234.
TEST(ControlSetup, DecodesLittleEndianFields) {
    const ControlSetup serial = decodeSetup(AdapterLink::SerialSetup);
    EXPECT_EQ(serial.requestType, 0x80);
    EXPECT_EQ(serial.request, LIBUSB_REQUEST_GET_DESCRIPTOR);
    EXPECT_EQ(serial.value, 0x0303);
    EXPECT_EQ(serial.index, 0x0409);
    EXPECT_EQ(serial.length, 10);

    const ControlSetup other = decodeSetup({0x21, 0x09, 0x34, 0x12, 0x01, 0xF0, 0x40, 0x01});
    EXPECT_EQ(other.requestType, 0x21);
    EXPECT_EQ(other.request, 0x09);
    EXPECT_EQ(other.value, 0x1234);
    EXPECT_EQ(other.index, 0xF001);
    EXPECT_EQ(other.length, 0x0140);
}

// Bit 7 of the request type must agree with the read flag. A read needs a buffer at least as long
// as the setup length: 10 fits in 64, but 11 does not fit in 10. A zero-length read passes.
TEST(ControlSetup, DirectionAndLengthAreChecked) {
    const struct {
        std::uint8_t requestType;
        std::uint16_t length;
        bool read;
        std::uint32_t buffer;
        bool ok;
    } cases[] = {
        {0x80, 10, true, 10, true},   {0x80, 10, true, 64, true},  {0x80, 11, true, 10, false},
        {0x80, 10, false, 10, false}, {0x00, 10, true, 10, false}, {0x00, 4, false, 4, true},
        {0xC0, 0, true, 0, true},
    };
    for (const auto& c : cases) {
        ControlSetup s;
        s.requestType = c.requestType;
        s.length = c.length;
        EXPECT_EQ(checkControl(s, c.read, c.buffer) == KitSuccess, c.ok)
            << std::hex << int(c.requestType) << " " << c.length << " " << c.buffer;
    }
}

// Each of the 13 errors maps to its own non-success status, back to the same error, and to
// libusb's name for it. Positive values, being byte counts, map to success. Even an unknown status
// has some text.
TEST(KitStatus, LibusbErrorsMapBothWays) {
    const LibusbKit kit;
    const int errors[] = {
        LIBUSB_ERROR_IO,          LIBUSB_ERROR_INVALID_PARAM, LIBUSB_ERROR_ACCESS,
        LIBUSB_ERROR_NO_DEVICE,   LIBUSB_ERROR_NOT_FOUND,     LIBUSB_ERROR_BUSY,
        LIBUSB_ERROR_TIMEOUT,     LIBUSB_ERROR_OVERFLOW,      LIBUSB_ERROR_PIPE,
        LIBUSB_ERROR_INTERRUPTED, LIBUSB_ERROR_NO_MEM,        LIBUSB_ERROR_NOT_SUPPORTED,
        LIBUSB_ERROR_OTHER};
    std::set<KitStatus> statuses;
    for (const int error : errors) {
        const KitStatus status = statusFromLibusb(error);
        EXPECT_TRUE(statuses.insert(status).second) << error;
        EXPECT_NE(status, KitSuccess);
        EXPECT_EQ(libusbFromStatus(status), error);
        EXPECT_EQ(kit.statusText(status), libusb_error_name(error));
    }
    EXPECT_EQ(statusFromLibusb(LIBUSB_SUCCESS), KitSuccess);
    EXPECT_EQ(statusFromLibusb(10), KitSuccess) << "a byte count is success";
    EXPECT_EQ(kit.statusText(statusFromLibusb(LIBUSB_ERROR_NO_DEVICE)), "LIBUSB_ERROR_NO_DEVICE");
    EXPECT_FALSE(kit.statusText(0xFFFFFFFF).empty());
}

// Start and stop on this host, which may have no USB at all: the kit must either start or fail
// with a status that has a text, and a handle it never gave out must fail without harm.
class LibusbKitLifecycle : public testing::TestWithParam<bool> {
protected:
    // The test parameter chooses discovery: true forces polling.
    static LibusbKit::Options options() {
        LibusbKit::Options o;
        o.forcePolling = GetParam();
        return o;
    }
    // With a handle the kit never gave out, every call must fail and report zero bytes moved, even
    // though moved starts at 99. putDeviceInfo on it must simply return.
    static void expectUnknownHandleFails(LibusbKit& kit, DeviceHandle handle) {
        UsbDeviceInfo info;
        EXPECT_NE(kit.getDeviceInfo(handle, info), KitSuccess);
        kit.putDeviceInfo(handle);
        std::uint8_t buffer[64] = {};
        for (const bool read : {true, false}) {
            std::uint32_t moved = 99;
            EXPECT_NE(kit.transferBulk(handle, read ? 0x82 : 0x02, read, buffer, 10, moved, 100),
                      KitSuccess);
            EXPECT_EQ(moved, 0u);
        }
        std::uint32_t moved = 99;
        EXPECT_NE(
            kit.transferDefaultPipe(handle, true, buffer, 10, moved, AdapterLink::SerialSetup, 100),
            KitSuccess);
        EXPECT_EQ(moved, 0u);
    }
};

// uninit before any init, and twice after one, must do no harm. Attach returns false, so every
// device is declined and none may be claimed.
TEST_P(LibusbKitLifecycle, InitsAndUninitsCleanly) {
    LibusbKit kit(options());
    expectUnknownHandleFails(kit, 1);
    kit.uninit(); // before any init

    std::set<DeviceHandle> attached;
    UsbKit::Events events;
    events.attach = [&](DeviceHandle h, const UsbDeviceInfo&) {
        attached.insert(h);
        return false; // decline: nothing here may be claimed
    };
    events.detach = [](DeviceHandle) { ADD_FAILURE() << "a declined device never departs"; };
    const KitStatus status = kit.init(AdapterLink::matchTable(), events);
    // A host without USB may fail to start; then only the status text is checked.
    if (status != KitSuccess) {
        EXPECT_FALSE(kit.statusText(status).empty());
        return;
    }
    // Forced polling must be honoured, while hotplug mode may still fall back to polling.
    EXPECT_TRUE(kit.polling() || !GetParam());
    EXPECT_NE(kit.init(AdapterLink::matchTable(), events), KitSuccess) << "already running";
    // Handles 0, 1 and 0xDEAD are never handed out.
    for (const DeviceHandle h : {DeviceHandle{0}, DeviceHandle{1}, DeviceHandle{0xDEAD}})
        expectUnknownHandleFails(kit, h);
    // Handles of declined devices must fail just like unknown ones.
    for (const DeviceHandle h : attached)
        expectUnknownHandleFails(kit, h); // declined devices are closed
    kit.uninit();
    kit.uninit();
    expectUnknownHandleFails(kit, 1);

    // It starts again after a stop; the destructor stops it.
    EXPECT_EQ(kit.init(AdapterLink::matchTable(), events), KitSuccess);
}

// Each instance is named after its discovery mode.
INSTANTIATE_TEST_SUITE_P(Discovery, LibusbKitLifecycle, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Polling" : "Hotplug"; });
