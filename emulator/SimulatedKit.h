#pragma once
// The simulated USB kit: adapters that are plugged and unplugged on demand, each with its
// firmware and I2C bus, hotplug callbacks on a kit thread of its own, faults on demand, a frame
// log and a transfer timing model.
//
//   VirtualClock clock;
//   SimulatedKit kit(clock);
//   const int id = kit.addAdapter({.productId = 0x2000, .serial = "QV2000123456"});
//   kit.adapter(id).i2c().add(0x50, std::make_unique<SerialMemory>(*findMemoryType("24LC256"),
//                                                                  clock));
//   AdapterLink link(kit, host);  link.Initialize();   // the adapter is attached on return
//   kit.injectFault(id, Fault::ShortIn);               // the next IN brings one byte less
//   kit.injectFault(id, Fault::LateReply);             // ... fails; its reply waits for the next
//   kit.delayReply(id, 9000);                          // the next reply is sent 9 s after its OUT
//   kit.reenumerate(id);                               // a new handle, the firmware runs on
//   kit.unplug(id);  kit.sync();                       // detach delivered
//   kit.frameLog().outFrames();                        // every OUT frame sent so far
//
// Plugging powers the firmware on: replies and a begun frame are lost. An adapter that
// re-enumerates (reenumerate()) leaves and arrives under a new handle while its firmware runs on:
// its replies, the packets of a begun frame and its busy time stay for the new handle. A kit
// registered again (uninit(), init()) finds the adapters as the last registration left them.
//
// Thread rules: transfers may run on any thread, plug, unplug, reenumerate, clearHalt and the
// fault calls too. Chips and firmware state reached through adapter() are for setting up and
// inspecting while no transfer runs on another thread. Callbacks never run with the kit's lock
// held; sync() and uninit() must not be called from a callback.

#include "emulator/Firmware.h"
#include "emulator/FrameLog.h"
#include "link/Clock.h"
#include "link/UsbKit.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct AdapterConfig {
    std::uint16_t vendorId = 0x18E4;
    std::uint16_t productId = 0x2000;
    std::string serial = "QV2000123456";
    std::uint8_t revision = 0x19; // high nibble major, low nibble minor: 1.9
};

// How the adapter's USB side and firmware are built, as devices build them.
struct UsbSide {
    // OUT packets its USB controller takes into buffers of its own while the firmware still runs
    // an earlier frame (0: it takes no OUT until the firmware has sent its last reply).
    std::uint32_t spareOutBuffers = 0;
    // It ends each reply of whole packets with a zero-length packet.
    bool zeroLengthPackets = false;
    // The firmware's own time between taking a frame and starting it on the bus.
    std::uint32_t firmwareUs = 0;
    // The firmware sends what it has: each reply of more than one byte in two pieces, its first
    // floor(n/2) bytes and then the rest, each ended by a short packet or, when it is whole
    // packets, by a zero-length packet. Both are sent when the reply would have been.
    bool replyInPieces = false;
    // Its OUT endpoint keeps its data toggle when the host clears the endpoint's halt.
    bool keepsToggleOnClearHalt = false;
};

// ShortIn, EmptyIn, NoAnswer, LateReply and StallIn befall the next IN that finds a reply to give;
// of a reply sent in pieces (UsbSide), they befall its first piece, and the rest comes to the IN
// after it.
//
// OUT: the adapter's USB controller takes a transfer's 64-byte packets one by one, each whole or
// not at all, into a free buffer: the firmware's, when the firmware is ready for a packet, or a
// spare one (UsbSide). A packet finding none waits, at most until the OUT's time-out, which then
// ends the OUT with the packets taken so far. The firmware gathers a frame by the packet count in
// byte 0 of its first packet, from the packets in the order they came: the packets of a frame cut
// short stay, and the next packets taken complete it, whoever sent them.
//
// Data toggles: after a transaction error (TransactionError) the host's data toggle of the OUT
// endpoint starts again and the adapter's does not. While they disagree, the adapter acknowledges
// the next OUT packet at once and throws it away as a copy: the OUT counts it moved, the firmware
// never sees it, and the toggles agree again. The kit clears the endpoint's halt after reporting
// the error, as the libusb kit does (setClearsHaltsItself(false): the caller does, with
// clearHalt()); clearing it starts both toggles again unless the adapter keeps its own (UsbSide).
// Plugging and re-enumerating start them again too.
//
// Time: the firmware starts a frame when it has gathered it and sent its last reply, after its own
// time (UsbSide), and sends the reply into its IN endpoint when the frame has run on the bus at the
// clock set (or the time delayReply says after the OUT). Waits pass on the kit's clock; a frame
// runs on the simulated buses as it is gathered, its chips seeing the time of each of its bits.
//
// An IN is a host controller's: its buffer is the length asked rounded up to whole 64-byte
// packets, and it takes the endpoint's packets in order, replies one after the other, until its
// buffer is full or a short packet ends it. Unless the adapter sends zero-length packets
// (UsbSide), after a reply of whole packets the IN waits for the next reply, at most its time-out,
// and a time-out reports the bytes taken until then. What does not fit stays in the endpoint for
// the next IN, a zero-length packet too. The caller gets at most the length asked; bytes beyond
// it fail the IN with StatusOverflow.
enum class Fault : std::uint8_t {
    // The next OUT ends with success after half its packets (rounded down): the adapter holds
    // them, and a frame of one packet is not taken at all.
    ShortOut,
    ShortIn,     // the next IN brings one byte less than it would have
    EmptyIn,     // the next IN brings no byte (a zero-length packet); the reply is lost
    NoAnswer,    // the next IN gets nothing and fails after its time-out; the reply is lost
    UnplugAtOut, // the adapter leaves during the next OUT: it fails and a detach follows
    UnplugAtIn,  // the adapter leaves during the next IN (after the frame before it was taken)
    // The next IN gets nothing and fails after its time-out; the reply comes after it and waits
    // in the IN endpoint, where the next IN takes it (and every later reply queues behind it).
    LateReply,
    // The next IN stalls at once (the kit clears the halt, as the libusb kit does); the reply
    // waits in the IN endpoint as after LateReply.
    StallIn,
    // The next OUT fails with a time-out although the adapter took its frame (its handshake was
    // lost): the frame runs and the adapter answers it as any other.
    TakenOutFails,
    // The next OUT reaches the adapter whole (the frame runs and is answered as any other) but
    // its handshake fails: StatusTransactionError, nothing moved, and the data toggles of the OUT
    // endpoint disagree until its halt is cleared.
    TransactionError,
};

class SimAdapter {
public:
    SimAdapter(int id, AdapterConfig config);

    int id() const { return id_; }
    const AdapterConfig& config() const { return config_; }
    Firmware& firmware() { return firmware_; }
    I2cBus& i2c() { return firmware_.i2c(); }
    // Endpoints by product id, as the adapters have them.
    std::uint32_t inPipe() const { return inPipe_; }
    std::uint32_t outPipe() const { return outPipe_; }
    // Time the transfers of this adapter took by the timing model: a bulk transfer of n bytes
    // 50 us per 64-byte packet; the bus time of a frame at the dividers set (9 bit times a byte,
    // one per START, repeated START and STOP); a reply fetched no earlier than the USB frame
    // (1 ms) after the one of its OUT transfer; a time-out its full length.
    std::uint64_t modelledUs() const { return modelledNs_.load() / 1000; }
    // While recording is on (off at first): the frames the firmware gathered and ran, and the
    // bytes each OUT transfer was asked to move, in order.
    void recordFrames(bool on) {
        recording_ = on;
        framesRun_.clear();
        outsAsked_.clear();
    }
    const std::vector<std::vector<std::uint8_t>>& framesRun() const { return framesRun_; }
    const std::vector<std::vector<std::uint8_t>>& outsAsked() const { return outsAsked_; }

private:
    friend class SimulatedKit;
    int id_;
    AdapterConfig config_;
    Firmware firmware_;
    std::uint32_t inPipe_ = 0x82;
    std::uint32_t outPipe_ = 0x02;
    bool plugged_ = false;
    DeviceHandle handle_ = 0;
    std::array<int, 10> faults_{}; // per Fault: 0 none, 1 once, -1 until cleared
    // Replies sent or to be sent into the IN endpoint that no IN has taken whole yet, oldest
    // first, each with the time (kit clock, us) it is sent: when its frame has run on the bus.
    struct Sent {
        std::vector<std::uint8_t> bytes;
        std::uint64_t atUs = 0;
        std::size_t taken = 0;        // bytes an IN took already
        bool zeroLengthAfter = false; // a zero-length packet ends it
    };
    std::deque<Sent> waiting_;
    UsbSide usb_;
    // When the firmware takes the packets that wait in spare buffers, oldest first.
    std::deque<std::uint64_t> heldUntilUs_;
    std::vector<std::uint8_t> gathering_; // the packets of the frame the firmware gathers
    std::size_t gatheredPackets_ = 0;
    std::uint64_t readyUs_ = 0; // the firmware takes no packet before this time
    // The data toggles of the OUT endpoint disagree: the next OUT packet is taken as a copy.
    bool outToggleDiffers_ = false;
    bool recording_ = false;
    std::vector<std::vector<std::uint8_t>> framesRun_;
    std::vector<std::vector<std::uint8_t>> outsAsked_;
    std::int64_t nextReplyDelayUs_ = -1; // delayReply's, for the next reply; -1 none
    std::atomic<std::uint64_t> modelledNs_{0};
    std::uint64_t outFrameNs_ = 0; // start of the USB frame of the last OUT transfer
};

class SimulatedKit : public UsbKit {
public:
    static constexpr KitStatus StatusTimeout = 0x20000015;
    static constexpr KitStatus StatusNoDevice = 0x20000100;
    static constexpr KitStatus StatusStall = 0x20000101;
    static constexpr KitStatus StatusWrongPipe = 0x20000102;
    static constexpr KitStatus StatusRegistered = 0x20000103;
    static constexpr KitStatus StatusOverflow = 0x20000104;
    static constexpr KitStatus StatusTransactionError = 0x20000105;

    explicit SimulatedKit(Clock& clock);
    ~SimulatedKit() override;
    SimulatedKit(const SimulatedKit&) = delete;
    SimulatedKit& operator=(const SimulatedKit&) = delete;

    // Adds an adapter; returns its id (0, 1, ... in the order of adding).
    int addAdapter(AdapterConfig config, bool plugged = true);
    SimAdapter& adapter(int id) { return *adapters_.at(static_cast<std::size_t>(id)); }
    int adapterCount() const;

    // Plugging gives the adapter a new handle (handles are never reused) and powers its
    // firmware on; a registered kit queues an attach when the match table names it.
    void plug(int id);
    // The handle is gone at once (transfers fail); a detach is queued for an accepted adapter.
    void unplug(int id);
    // The plugged adapter leaves and arrives again under a new handle (a detach and an attach
    // are queued as unplug and plug do) while its firmware runs on: no power-on, and the replies
    // in or still to come to its IN endpoint, the packets of a begun frame, its spare buffers
    // and its busy time stay.
    void reenumerate(int id);
    bool isPlugged(int id) const;
    // The adapter's handle while plugged, else 0.
    DeviceHandle handleOf(int id) const;
    // Reports the plugged adapter attached once more under the same handle, as a kit does when
    // an arrival races with the enumeration at registration. Its unplug gives one detach.
    void duplicateArrival(int id);
    // Queues a detach of `handle` whether or not the kit ever reported it.
    void queueDetach(DeviceHandle handle);
    // Waits until every queued callback has run, then runs the sync hook.
    void sync();
    // Runs at the end of every sync(), on its thread: where another USB stack presents these
    // adapters (tests of the libusb kit), it catches up with their plugging there.
    void setSyncHook(std::function<void()> hook) { syncHook_ = std::move(hook); }

    void injectFault(int id, Fault fault, bool persistent = false);
    void clearFaults(int id);
    // The adapter sends its next reply `delayMs` after the OUT of its frame (instead of when the
    // frame has run), and its firmware takes no packet until then.
    void delayReply(int id, std::uint32_t delayMs);
    void setUsbSide(int id, UsbSide side);
    // The host clears the halt of endpoint `pipe` of `device`: both data toggles start again,
    // unless the adapter keeps its own (UsbSide).
    void clearHalt(DeviceHandle device, std::uint32_t pipe);
    // Whether the kit clears the OUT endpoint's halt itself after a transaction error, as the
    // libusb kit does (true at first); a test bed that passes the host's own requests on turns
    // it off and calls clearHalt().
    void setClearsHaltsItself(bool clears);

    FrameLog& frameLog() { return log_; }
    Clock& clock() { return clock_; }
    // Sum of every adapter's modelled transfer time.
    std::uint64_t modelledUs() const;

    KitStatus init(const std::vector<UsbMatch>& matches, Events events) override;
    void uninit() override;
    KitStatus getDeviceInfo(DeviceHandle device, UsbDeviceInfo& info) override;
    void putDeviceInfo(DeviceHandle device) override;
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override;
    KitStatus transferDefaultPipe(DeviceHandle device, bool read, std::uint8_t* buffer,
                                  std::uint32_t length, std::uint32_t& moved,
                                  const std::array<std::uint8_t, 8>& setup,
                                  std::uint32_t timeoutMs) override;
    std::string statusText(KitStatus status) const override;
    bool timedOut(KitStatus status) const override { return status == StatusTimeout; }

private:
    struct Event {
        bool attach = true;
        DeviceHandle handle = 0;
        UsbDeviceInfo info;
        bool forced = false; // a detach queued by queueDetach
    };

    void run();
    bool matches(const AdapterConfig& config) const;
    SimAdapter* live(DeviceHandle handle);
    bool takeFault(SimAdapter& adapter, Fault fault);
    void queueAttach(SimAdapter& adapter);
    void unplugLocked(SimAdapter& adapter);
    void clearHaltLocked(SimAdapter& adapter, std::uint32_t pipe);
    KitStatus bulkOut(std::unique_lock<std::mutex>& lock, SimAdapter& adapter,
                      const std::uint8_t* buffer, std::uint32_t length, std::uint32_t& moved,
                      std::uint32_t timeoutMs);
    // The firmware takes `packet` at `atUs` (the kit's clock, now or later) into the frame it
    // gathers, and runs the frame when it is whole.
    void takePacket(SimAdapter& adapter, std::span<const std::uint8_t> packet, std::uint64_t atUs);
    // Runs `frame` on the firmware, its chips seeing it start `leadUs` from now; the time it keeps
    // the buses busy (ns).
    std::uint64_t runFrame(SimAdapter& adapter, std::span<const std::uint8_t> frame,
                           std::uint64_t leadUs);
    // Sleeps `us` on the kit's clock without the lock; false when the adapter left meanwhile.
    bool waitUnlocked(std::unique_lock<std::mutex>& lock, SimAdapter& adapter, std::uint64_t us);
    KitStatus bulkIn(std::unique_lock<std::mutex>& lock, SimAdapter& adapter, std::uint8_t* buffer,
                     std::uint32_t length, std::uint32_t& moved, std::uint32_t timeoutMs);
    void log(int adapter, TransferDirection direction, const std::uint8_t* bytes,
             std::uint32_t count, KitStatus status, std::uint32_t asked,
             std::uint32_t timeoutMs = 0);

    Clock& clock_;
    FrameLog log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<SimAdapter>> adapters_;
    std::deque<Event> queue_;
    std::vector<DeviceHandle> accepted_; // one entry per accepted attach not yet detached
    std::vector<UsbMatch> matches_;
    Events events_;
    std::thread thread_;
    bool registered_ = false;
    bool stopping_ = false;
    bool delivering_ = false;
    bool clearsHalts_ = true;
    DeviceHandle nextHandle_ = 0x1001;
    std::function<void()> syncHook_;
};
