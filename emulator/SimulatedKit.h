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
//   kit.unplug(id);  kit.sync();                       // detach delivered
//   kit.frameLog().outFrames();                        // every OUT frame sent so far
//
// Thread rules: transfers may run on any thread, plug, unplug and the fault calls too. Chips and
// firmware state reached through adapter() are for setting up and inspecting while no transfer
// runs on another thread. Callbacks never run with the kit's lock held; sync() and uninit() must
// not be called from a callback.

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

// ShortIn, EmptyIn, NoAnswer, LateReply and StallIn befall the next IN that finds a reply to give.
//
// Time: the adapter runs each frame on its bus as the frame comes and sends the reply into its IN
// endpoint when the frame has run, at the clock set (or the time delayReply says after the OUT).
// Until it has sent its last reply the adapter takes no OUT: an OUT waits for it at most its
// time-out and fails when the reply comes later. Waits pass on the kit's clock.
//
// An IN is a host controller's: its buffer is the length asked rounded up to whole 64-byte
// packets, and it takes the endpoint's packets in order, replies one after the other, until its
// buffer is full or a short packet ends it. The adapter sends no zero-length packet: after a reply
// of whole packets the IN waits for the next reply, at most its time-out, and a time-out reports
// the bytes taken until then. What does not fit stays in the endpoint for the next IN. The caller
// gets at most the length asked; bytes beyond it fail the IN with StatusOverflow.
enum class Fault : std::uint8_t {
    ShortOut,    // the next OUT moves half the frame (rounded down) and the frame is lost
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

private:
    friend class SimulatedKit;
    int id_;
    AdapterConfig config_;
    Firmware firmware_;
    std::uint32_t inPipe_ = 0x82;
    std::uint32_t outPipe_ = 0x02;
    bool plugged_ = false;
    DeviceHandle handle_ = 0;
    std::array<int, 9> faults_{}; // per Fault: 0 none, 1 once, -1 until cleared
    // Replies sent or to be sent into the IN endpoint that no IN has taken whole yet, oldest
    // first, each with the time (kit clock, us) it is sent: when its frame has run on the bus.
    struct Sent {
        std::vector<std::uint8_t> bytes;
        std::uint64_t atUs = 0;
        std::size_t taken = 0; // bytes an IN took already
    };
    std::deque<Sent> waiting_;
    std::uint64_t busyUntilUs_ = 0;      // the adapter takes no OUT before this time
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
    // The adapter sends its next reply `delayMs` after the OUT of its frame (instead of at once),
    // and takes no OUT until then.
    void delayReply(int id, std::uint32_t delayMs);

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
    KitStatus bulkOut(std::unique_lock<std::mutex>& lock, SimAdapter& adapter,
                      const std::uint8_t* buffer, std::uint32_t length, std::uint32_t& moved,
                      std::uint32_t timeoutMs);
    // Runs `frame` on the firmware; the time it keeps the buses busy (ns).
    std::uint64_t runFrame(SimAdapter& adapter, std::span<const std::uint8_t> frame);
    // Sleeps `us` on the kit's clock without the lock; false when the adapter left meanwhile.
    bool waitUnlocked(std::unique_lock<std::mutex>& lock, SimAdapter& adapter, std::uint64_t us);
    KitStatus bulkIn(std::unique_lock<std::mutex>& lock, SimAdapter& adapter, std::uint8_t* buffer,
                     std::uint32_t length, std::uint32_t& moved, std::uint32_t timeoutMs);
    void log(int adapter, TransferDirection direction, const std::uint8_t* bytes,
             std::uint32_t count, KitStatus status, std::uint32_t asked);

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
    DeviceHandle nextHandle_ = 0x1001;
    std::function<void()> syncHook_;
};
