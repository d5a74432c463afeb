/*
 * Simulates a USB host kit with plug-in I2C/SPI adapters for tests: hot-plug events, bulk
 * transfers that feed each adapter's firmware and return its replies, default-pipe descriptor
 * requests, and injected faults, while adding up a modelled USB and bus time. All shared state is
 * guarded by mutex_. Attach and detach events go into queue_ and a worker thread in run() hands
 * them to the Events callbacks with the lock released, while sync() waits until that queue drains.
 * init must come before events are delivered and uninit joins the worker. transferBulk routes OUT
 * data through bulkOut, takePacket and runFrame into the Firmware, and IN transfers through
 * bulkIn, which drains the replies waiting on the adapter's endpoint.
 */
#include "emulator/SimulatedKit.h"

#include "emulator/VirtualClock.h"
#include "link/AdapterLink.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// A 1 ms USB frame in nanoseconds, and the modelled time of one 64-byte bulk packet.
constexpr std::uint64_t UsbFrameNs = 1'000'000;
constexpr std::uint64_t PacketNs = 50'000;

// At least one packet is counted, so 0 bytes cost 50,000 ns and 65 bytes cost two packets, 100,000
// ns.
std::uint64_t usbNs(std::uint32_t bytes) {
    return std::max<std::uint64_t>(1, (bytes + 63) / 64) * PacketNs;
}

// The adapters' descriptors: device class 0, one vendor-specific interface.
constexpr std::uint8_t InterfaceClass = 0xFF;
constexpr std::uint8_t ManufacturerIndex = 1;
constexpr std::uint8_t ProductIndex = 2;
constexpr std::uint8_t SerialIndex = 3;

// Each character becomes a 16-bit unit with a zero high byte after the length and type bytes: "AB"
// gives {6, 3, 'A', 0, 'B', 0}.
std::vector<std::uint8_t> stringDescriptor(const std::string& text) {
    std::vector<std::uint8_t> descriptor{static_cast<std::uint8_t>(2 + 2 * text.size()), 3};
    for (const char c : text) {
        descriptor.push_back(static_cast<std::uint8_t>(c));
        descriptor.push_back(0);
    }
    return descriptor;
}
} // namespace

// The firmware and the pipes read config_, since the config parameter has been moved from;
// pipesFor fills inPipe_ and outPipe_ from the product id.
SimAdapter::SimAdapter(int id, AdapterConfig config)
    : id_(id), config_(std::move(config)), firmware_(config_.revision) {
    AdapterLink::pipesFor(config_.productId, inPipe_, outPipe_);
}

SimulatedKit::SimulatedKit(Clock& clock) : clock_(clock) {}

// Stops and joins the worker thread so that it cannot run on a destroyed kit.
SimulatedKit::~SimulatedKit() {
    uninit();
}

// The id is the adapter's index in adapters_; plug is called after the lock is released because it
// takes mutex_ itself.
int SimulatedKit::addAdapter(AdapterConfig config, bool plugged) {
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        id = static_cast<int>(adapters_.size());
        adapters_.push_back(std::make_unique<SimAdapter>(id, std::move(config)));
    }
    if (plugged)
        plug(id);
    return id;
}

int SimulatedKit::adapterCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(adapters_.size());
}

// Zero fields of a UsbMatch act as wildcards for the ids and the interface class; the device
// class, subclass, interface subclass and protocol must be zero, as the simulated adapters report;
// an empty list matches nothing.
bool SimulatedKit::matches(const AdapterConfig& config) const {
    for (const UsbMatch& m : matches_) {
        const bool ids = (m.vendorId == 0 || m.vendorId == config.vendorId) &&
                         (m.productId == 0 || m.productId == config.productId);
        const bool classes = m.deviceClass == 0 && m.deviceSubClass == 0 &&
                             (m.interfaceClass == 0 || m.interfaceClass == InterfaceClass) &&
                             m.interfaceSubClass == 0 && m.interfaceProtocol == 0;
        if (ids && classes)
            return true;
    }
    return false;
}

// Caller holds mutex_; before init, or without a matching entry, no attach is queued at all.
void SimulatedKit::queueAttach(SimAdapter& adapter) {
    if (!registered_ || !matches(adapter.config_))
        return;
    queue_.push_back({true, adapter.handle_,
                      UsbDeviceInfo{adapter.config_.vendorId, adapter.config_.productId, 0, 0}});
    wake_.notify_one();
}

// A second plug is ignored; each plug gets a new handle so that handles from earlier plugs fail
// live(), and it powers the firmware on and clears pending packets, replies and reply delay.
void SimulatedKit::plug(int id) {
    std::lock_guard lock(mutex_);
    SimAdapter& adapter = *adapters_.at(static_cast<std::size_t>(id));
    if (adapter.plugged_)
        return;
    adapter.plugged_ = true;
    adapter.handle_ = nextHandle_++;
    adapter.firmware_.powerOn();
    adapter.waiting_.clear();
    adapter.heldUntilUs_.clear();
    adapter.gathering_.clear();
    adapter.gatheredPackets_ = 0;
    adapter.readyUs_ = 0;
    adapter.outToggleDiffers_ = false;
    adapter.nextReplyDelayUs_ = -1;
    queueAttach(adapter);
}

// Unlike plug, keeps the firmware, waiting replies and held buffers; the new handle makes the host
// see a detach and then an attach.
void SimulatedKit::reenumerate(int id) {
    std::lock_guard lock(mutex_);
    SimAdapter& adapter = *adapters_.at(static_cast<std::size_t>(id));
    if (!adapter.plugged_)
        return;
    unplugLocked(adapter);
    // Configured anew: the data toggles start again; the firmware and its endpoints keep the rest.
    adapter.plugged_ = true;
    adapter.handle_ = nextHandle_++;
    adapter.outToggleDiffers_ = false;
    queueAttach(adapter);
}

// Caller holds mutex_; handle_ becomes 0, which live() rejects, and the detach is not forced, so
// run delivers it only for an accepted handle.
void SimulatedKit::unplugLocked(SimAdapter& adapter) {
    if (!adapter.plugged_)
        return;
    adapter.plugged_ = false;
    if (registered_) {
        queue_.push_back({false, adapter.handle_, {}});
        wake_.notify_one();
    }
    adapter.handle_ = 0;
}

void SimulatedKit::unplug(int id) {
    std::lock_guard lock(mutex_);
    unplugLocked(*adapters_.at(static_cast<std::size_t>(id)));
}

bool SimulatedKit::isPlugged(int id) const {
    std::lock_guard lock(mutex_);
    return adapters_.at(static_cast<std::size_t>(id))->plugged_;
}

DeviceHandle SimulatedKit::handleOf(int id) const {
    std::lock_guard lock(mutex_);
    return adapters_.at(static_cast<std::size_t>(id))->handle_;
}

// Delivers another attach for the same handle; if it is accepted again, accepted_ holds the handle
// twice, and std::erase on detach removes every copy.
void SimulatedKit::duplicateArrival(int id) {
    std::lock_guard lock(mutex_);
    SimAdapter& adapter = *adapters_.at(static_cast<std::size_t>(id));
    if (adapter.plugged_)
        queueAttach(adapter);
}

// Forced: run delivers this detach even for a handle that was never accepted.
void SimulatedKit::queueDetach(DeviceHandle handle) {
    std::lock_guard lock(mutex_);
    if (!registered_)
        return;
    queue_.push_back({false, handle, {}, true});
    wake_.notify_one();
}

// Waits until the worker has drained the queue and no callback runs, or the kit is unregistered;
// called from an event callback it would wait on itself, as delivering_ stays true until that
// callback returns.
void SimulatedKit::sync() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !registered_ || (queue_.empty() && !delivering_); });
    }
    if (syncHook_)
        syncHook_();
}

// Fault states: -1 persists, 1 fires once, 0 is none; takeFault consumes them.
void SimulatedKit::injectFault(int id, Fault fault, bool persistent) {
    std::lock_guard lock(mutex_);
    adapters_.at(static_cast<std::size_t>(id))->faults_[static_cast<std::size_t>(fault)] =
        persistent ? -1 : 1;
}

void SimulatedKit::clearFaults(int id) {
    std::lock_guard lock(mutex_);
    adapters_.at(static_cast<std::size_t>(id))->faults_.fill(0);
}

// Stored in microseconds, 5 ms as 5000; -1 means no delay, and takePacket consumes it for the next
// reply.
void SimulatedKit::delayReply(int id, std::uint32_t delayMs) {
    std::lock_guard lock(mutex_);
    adapters_.at(static_cast<std::size_t>(id))->nextReplyDelayUs_ = std::int64_t{delayMs} * 1000;
}

void SimulatedKit::setUsbSide(int id, UsbSide side) {
    std::lock_guard lock(mutex_);
    adapters_.at(static_cast<std::size_t>(id))->usb_ = side;
}

// A clear-halt on the OUT pipe resets the toggle mismatch, unless the simulated side keeps its
// toggle.
void SimulatedKit::clearHaltLocked(SimAdapter& adapter, std::uint32_t pipe) {
    if (pipe == adapter.outPipe_ && !adapter.usb_.keepsToggleOnClearHalt)
        adapter.outToggleDiffers_ = false;
}

void SimulatedKit::clearHalt(DeviceHandle device, std::uint32_t pipe) {
    std::lock_guard lock(mutex_);
    if (SimAdapter* adapter = live(device))
        clearHaltLocked(*adapter, pipe);
}

void SimulatedKit::setClearsHaltsItself(bool clears) {
    std::lock_guard lock(mutex_);
    clearsHalts_ = clears;
}

// A one-shot fault is cleared by its first take; a persistent one keeps firing.
bool SimulatedKit::takeFault(SimAdapter& adapter, Fault fault) {
    int& state = adapter.faults_[static_cast<std::size_t>(fault)];
    if (state == 0)
        return false;
    if (state > 0)
        state = 0;
    return true;
}

// Sums every adapter's modelled nanoseconds, truncated to microseconds.
std::uint64_t SimulatedKit::modelledUs() const {
    std::lock_guard lock(mutex_);
    std::uint64_t ns = 0;
    for (const auto& adapter : adapters_)
        ns += adapter->modelledNs_.load();
    return ns / 1000;
}

// Adapters plugged before init get attach events here, and the sync call makes init return only
// after those have been delivered.
KitStatus SimulatedKit::init(const std::vector<UsbMatch>& matches, Events events) {
    {
        std::lock_guard lock(mutex_);
        if (registered_)
            return StatusRegistered;
        matches_ = matches;
        events_ = std::move(events);
        registered_ = true;
        stopping_ = false;
        for (const auto& adapter : adapters_)
            if (adapter->plugged_)
                queueAttach(*adapter);
    }
    thread_ = std::thread([this] { run(); });
    sync();
    return KitSuccess;
}

// stopping_ makes run return at its next wake-up, and the pending events are dropped; the join
// happens without the lock, which run needs in order to wake.
void SimulatedKit::uninit() {
    {
        std::lock_guard lock(mutex_);
        if (!registered_)
            return;
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
    std::lock_guard lock(mutex_);
    registered_ = false;
    stopping_ = false;
    accepted_.clear();
    events_ = {};
    // Wakes sync callers, which now see the kit unregistered.
    idle_.notify_all();
}

// Holds the lock except while calling a callback, so callbacks can call back into the kit;
// attaches are always delivered, while detaches go out only for accepted handles or when forced.
void SimulatedKit::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        const Event event = queue_.front();
        queue_.pop_front();
        auto known = std::find(accepted_.begin(), accepted_.end(), event.handle);
        if (event.attach || event.forced || known != accepted_.end()) {
            if (!event.attach)
                std::erase(accepted_, event.handle);
            delivering_ = true;
            lock.unlock();
            bool accepted = false;
            if (event.attach)
                accepted = events_.attach && events_.attach(event.handle, event.info);
            else if (events_.detach)
                events_.detach(event.handle);
            lock.lock();
            delivering_ = false;
            // Only handles whose attach callback returned true get detach events later.
            if (accepted)
                accepted_.push_back(event.handle);
        }
        if (queue_.empty())
            idle_.notify_all();
    }
}

// Caller holds mutex_; handle 0 never names a plugged adapter.
SimAdapter* SimulatedKit::live(DeviceHandle handle) {
    if (handle == 0)
        return nullptr;
    for (const auto& adapter : adapters_)
        if (adapter->plugged_ && adapter->handle_ == handle)
            return adapter.get();
    return nullptr;
}

KitStatus SimulatedKit::getDeviceInfo(DeviceHandle device, UsbDeviceInfo& info) {
    std::lock_guard lock(mutex_);
    const SimAdapter* adapter = live(device);
    if (!adapter)
        return StatusNoDevice;
    info = UsbDeviceInfo{adapter->config_.vendorId, adapter->config_.productId, 0, 0};
    return KitSuccess;
}

void SimulatedKit::putDeviceInfo(DeviceHandle) {}

// The error text is filled only for a failing status.
void SimulatedKit::log(int adapter, TransferDirection direction, const std::uint8_t* bytes,
                       std::uint32_t count, KitStatus status, std::uint32_t asked,
                       std::uint32_t timeoutMs) {
    log_.record(adapter, direction, {bytes, count}, status,
                status == KitSuccess ? std::string() : statusText(status), asked, timeoutMs);
}

// Checks run in order: no device, wrong pipe, then an injected unplug, which really unplugs the
// adapter and reports no device; a missing adapter is logged with id -1.
KitStatus SimulatedKit::transferBulk(DeviceHandle device, std::uint32_t pipe, bool read,
                                     std::uint8_t* buffer, std::uint32_t length,
                                     std::uint32_t& moved, std::uint32_t timeoutMs) {
    moved = 0;
    std::unique_lock lock(mutex_);
    SimAdapter* adapter = live(device);
    KitStatus status = KitSuccess;
    if (!adapter)
        status = StatusNoDevice;
    else if (pipe != (read ? adapter->inPipe_ : adapter->outPipe_))
        status = StatusWrongPipe;
    else if (takeFault(*adapter, read ? Fault::UnplugAtIn : Fault::UnplugAtOut)) {
        unplugLocked(*adapter);
        status = StatusNoDevice;
    }
    if (status != KitSuccess) {
        const int id = adapter ? adapter->id_ : -1;
        lock.unlock();
        log(id, read ? TransferDirection::In : TransferDirection::Out, buffer, 0, status, length,
            timeoutMs);
        return status;
    }
    return read ? bulkIn(lock, *adapter, buffer, length, moved, timeoutMs)
                : bulkOut(lock, *adapter, buffer, length, moved, timeoutMs);
}

// Sleeps with the lock released so plug and unplug can run; false means the adapter was unplugged
// or reenumerated (its handle changed) in the meantime, and a zero wait skips unlocking.
bool SimulatedKit::waitUnlocked(std::unique_lock<std::mutex>& lock, SimAdapter& adapter,
                                std::uint64_t us) {
    if (us == 0)
        return true;
    const DeviceHandle handle = adapter.handle_;
    lock.unlock();
    clock_.sleepUs(us);
    lock.lock();
    return adapter.plugged_ && adapter.handle_ == handle;
}

KitStatus SimulatedKit::bulkOut(std::unique_lock<std::mutex>& lock, SimAdapter& adapter,
                                const std::uint8_t* buffer, std::uint32_t length,
                                std::uint32_t& moved, std::uint32_t timeoutMs) {
    const int id = adapter.id_;
    const std::uint64_t limit = std::uint64_t{timeoutMs} * 1000;
    const std::uint64_t deadline = clock_.nowUs() + limit;
    // Rounds the modelled time down to a frame boundary, 2,300,000 to 2,000,000, so bulkIn can
    // place the reply fetch at least one frame after this OUT.
    adapter.outFrameNs_ = adapter.modelledNs_.load() / UsbFrameNs * UsbFrameNs;
    if (adapter.recording_)
        adapter.outsAsked_.emplace_back(buffer, buffer + length);
    // Example: 130 bytes make 3 packets (64, 64, 2); ShortOut halves that to 1, so only 64 bytes
    // reach the firmware, and a single packet becomes none.
    std::uint32_t packets = (length + 63) / 64;
    const bool cut = takeFault(adapter, Fault::ShortOut);
    if (cut)
        packets /= 2;
    KitStatus status = KitSuccess;
    for (std::uint32_t p = 0; p < packets; ++p) {
        const std::uint32_t from = p * 64;
        const std::uint32_t size = std::min<std::uint32_t>(64, length - from);
        // After a transaction error the first packet counts as a repeat of one already taken: it
        // is acknowledged and discarded.
        if (adapter.outToggleDiffers_) {
            // A copy by its data toggle: acknowledged at once and thrown away.
            adapter.outToggleDiffers_ = false;
            moved += size;
            continue;
        }
        // A free buffer: the firmware's once it is ready for a packet, or a spare one.
        std::deque<std::uint64_t>& held = adapter.heldUntilUs_;
        const std::uint64_t now = clock_.nowUs();
        // held lists the times at which spare buffers come free; expired ones are dropped.
        while (!held.empty() && held.front() <= now)
            held.pop_front();
        const std::size_t spare = adapter.usb_.spareOutBuffers;
        std::uint64_t takeAt = now;
        // When the firmware is busy and every spare buffer is held, the packet waits: without
        // spares until the firmware is ready, otherwise until enough buffers come free; spare 2
        // with held {10, 20, 30} waits until 20.
        if (adapter.readyUs_ > now && held.size() >= spare)
            takeAt = spare == 0 ? adapter.readyUs_ : held[held.size() - spare];
        const bool present = waitUnlocked(lock, adapter, std::min(takeAt, deadline) - now);
        // If no buffer frees before the deadline, the wait stops at the deadline and the whole
        // time-out is charged to the model.
        if (!present || takeAt > deadline) {
            status = present ? StatusTimeout : StatusNoDevice;
            if (present)
                adapter.modelledNs_ += limit * 1000;
            break;
        }
        takePacket(adapter, {buffer + from, size}, clock_.nowUs());
        moved += size;
    }
    // The data was taken, but the host is told it timed out with nothing moved, after the rest of
    // the time-out has passed; not applied to an OUT cut short by ShortOut.
    if (status == KitSuccess && !cut && takeFault(adapter, Fault::TakenOutFails)) {
        moved = 0;
        status = StatusTimeout;
        adapter.modelledNs_ += limit * 1000;
        const std::uint64_t now = clock_.nowUs();
        if (!waitUnlocked(lock, adapter, deadline > now ? deadline - now : 0))
            status = StatusNoDevice;
    }
    if (status == KitSuccess && !cut && takeFault(adapter, Fault::TransactionError)) {
        // The packets went over; the host missed the handshake and starts its data toggle again.
        adapter.modelledNs_ += usbNs(moved);
        moved = 0;
        status = StatusTransactionError;
        adapter.outToggleDiffers_ = true;
        // clearsHalts_ stands for a host stack that clears the halt itself, which ends the toggle
        // mismatch again.
        if (clearsHalts_)
            clearHaltLocked(adapter, adapter.outPipe_);
    } else {
        adapter.modelledNs_ += usbNs(moved);
    }
    lock.unlock();
    log(id, TransferDirection::Out, buffer, moved, status, length, timeoutMs);
    return status;
}

void SimulatedKit::takePacket(SimAdapter& adapter, std::span<const std::uint8_t> packet,
                              std::uint64_t atUs) {
    // A packet that came while the firmware was busy waits in a spare buffer until it is ready.
    const std::uint64_t takenUs = std::max(atUs, adapter.readyUs_);
    if (takenUs > atUs)
        adapter.heldUntilUs_.push_back(takenUs);
    adapter.readyUs_ = takenUs;
    std::vector<std::uint8_t>& frame = adapter.gathering_;
    frame.insert(frame.end(), packet.begin(), packet.end());
    // The frame's first byte gives the number of packets it spans, 0 read as 1; with 3 the frame
    // runs only when its third packet arrives.
    if (++adapter.gatheredPackets_ < std::max<std::size_t>(1, frame.front()))
        return;
    const std::vector<std::uint8_t> whole = std::exchange(frame, {});
    adapter.gatheredPackets_ = 0;
    if (adapter.recording_)
        adapter.framesRun_.push_back(whole);
    Firmware& firmware = adapter.firmware_;
    // The firmware starts firmwareUs after taking the packet; startUs minus now is how far ahead
    // of the clock the frame runs, and takenUs is never before now.
    const std::uint64_t startUs = takenUs + adapter.usb_.firmwareUs;
    const std::uint64_t busNs = runFrame(adapter, whole, startUs - clock_.nowUs());
    // Bus time rounds up to whole microseconds: 1500 ns gives 2 µs.
    const std::uint64_t doneUs = startUs + (busNs + 999) / 1000;
    std::uint64_t replyAtUs = doneUs;
    if (firmware.hasReply()) {
        // The reply is sent when the frame has run, or when delayReply says.
        const std::int64_t delay = std::exchange(adapter.nextReplyDelayUs_, -1);
        // The delay counts from the packet's arrival, not from the frame's end, so the reply can
        // leave before doneUs.
        if (delay >= 0)
            replyAtUs = atUs + static_cast<std::uint64_t>(delay);
        const std::vector<std::uint8_t>& reply = firmware.reply();
        // Example: a 10-byte reply goes out as two 5-byte pieces, each ending its own IN; the
        // pieces' zero-length flag ignores zeroLengthPackets.
        if (adapter.usb_.replyInPieces && reply.size() > 1) {
            // Two pieces, each ending the IN that takes it.
            const auto half = reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2);
            for (auto piece : {std::vector<std::uint8_t>(reply.begin(), half),
                               std::vector<std::uint8_t>(half, reply.end())}) {
                const bool wholePackets = piece.size() % 64 == 0;
                adapter.waiting_.push_back({std::move(piece), replyAtUs, 0, wholePackets});
            }
        } else {
            // An empty reply also counts as whole packets, since 0 % 64 == 0.
            const bool wholePackets = reply.size() % 64 == 0;
            adapter.waiting_.push_back(
                {reply, replyAtUs, 0, wholePackets && adapter.usb_.zeroLengthPackets});
        }
        firmware.dropReply();
    }
    // The firmware takes the next packet only after both the frame and its reply are done.
    adapter.readyUs_ = std::max(doneUs, replyAtUs);
}

std::uint64_t SimulatedKit::runFrame(SimAdapter& adapter, std::span<const std::uint8_t> frame,
                                     std::uint64_t leadUs) {
    Firmware& firmware = adapter.firmware_;
    const std::uint64_t i2cBits = firmware.i2c().bitTimes();
    const std::uint64_t spiBytes = firmware.spi().bytesClocked();
    // Bus time is the growth of the counters since the frame began: I2C bit times at bitTimeNs,
    // plus SPI bytes at 8 bits of spiBitTimeNs each.
    const auto busNs = [&] {
        return (firmware.i2c().bitTimes() - i2cBits) * firmware.bitTimeNs() +
               (firmware.spi().bytesClocked() - spiBytes) * 8 * firmware.spiBitTimeNs();
    };
    // The chips see the time of each START, byte and STOP.
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock_);
    const auto lead = [&] {
        if (virtualClock)
            virtualClock->setLeadUs(leadUs + busNs() / 1000);
    };
    lead();
    firmware.i2c().setTimeHook(lead);
    firmware.spi().setTimeHook(lead);
    firmware.receive(frame);
    // The hooks capture this call's locals by reference, so they are removed before it returns.
    firmware.i2c().setTimeHook({});
    firmware.spi().setTimeHook({});
    if (virtualClock)
        virtualClock->setLeadUs(0);
    adapter.modelledNs_ += busNs();
    return busNs();
}

KitStatus SimulatedKit::bulkIn(std::unique_lock<std::mutex>& lock, SimAdapter& adapter,
                               std::uint8_t* buffer, std::uint32_t length, std::uint32_t& moved,
                               std::uint32_t timeoutMs) {
    const int id = adapter.id_;
    const std::uint64_t limit = std::uint64_t{timeoutMs} * 1000;
    const std::uint64_t deadline = clock_.nowUs() + limit;
    // Rounded to whole packets, so length 100 gives 128; a reply longer than length but within
    // that capacity yields StatusOverflow.
    const std::size_t capacity = (std::size_t{length} + 63) / 64 * 64;
    std::deque<SimAdapter::Sent>& endpoint = adapter.waiting_;
    std::vector<std::uint8_t> taken;
    KitStatus status = KitSuccess;
    // The faults of an IN befall a reply: an IN that gets none within its time-out (the link
    // emptying the endpoint after a failure, for one) times out and leaves them for the IN of
    // the next reply.
    bool first = true;
    for (;;) {
        if (endpoint.empty() || endpoint.front().atUs > deadline) {
            status = StatusTimeout;
            break;
        }
        // What is left of a reply taken whole is its zero-length packet: no fault befalls it.
        const bool fresh = first && (endpoint.front().bytes.empty() ||
                                     endpoint.front().taken < endpoint.front().bytes.size());
        if (fresh && takeFault(adapter, Fault::StallIn)) {
            status = StatusStall;
            break;
        }
        if (fresh && takeFault(adapter, Fault::LateReply)) {
            // Sent as the time-out of this IN ends.
            endpoint.front().atUs = std::max(endpoint.front().atUs, deadline);
            adapter.readyUs_ = std::max(adapter.readyUs_, endpoint.front().atUs);
            status = StatusTimeout;
            break;
        }
        if (fresh && takeFault(adapter, Fault::NoAnswer)) {
            endpoint.pop_front();
            status = StatusTimeout;
            break;
        }
        // The bus time until the reply is sent is in the model already.
        const std::uint64_t now = clock_.nowUs();
        if (endpoint.front().atUs > now) {
            if (!waitUnlocked(lock, adapter, endpoint.front().atUs - now)) {
                lock.unlock();
                log(id, TransferDirection::In, buffer, 0, StatusNoDevice, length, timeoutMs);
                return StatusNoDevice;
            }
            // The endpoint can change while the lock is released; if it was emptied, the loop
            // checks again.
            if (endpoint.empty())
                continue;
        }
        SimAdapter::Sent& reply = endpoint.front();
        if (fresh && takeFault(adapter, Fault::EmptyIn)) {
            // The status stays KitSuccess: the transfer ends with zero bytes.
            endpoint.pop_front(); // a zero-length packet; the reply is lost
            break;
        }
        // Dropping the last byte makes a 64-byte reply end in a 63-byte short packet.
        if (fresh && takeFault(adapter, Fault::ShortIn) && reply.bytes.size() > reply.taken)
            reply.bytes.pop_back();
        first = false;
        // Packets until the buffer is full or a short packet ends the transfer.
        bool ended = false;
        // Example: a 150-byte reply with capacity 256 goes as 64, 64 and 22 bytes, and the 22-byte
        // packet ends the transfer.
        while (reply.taken < reply.bytes.size() && taken.size() < capacity) {
            const std::size_t packet = std::min<std::size_t>(64, reply.bytes.size() - reply.taken);
            const auto from = reply.bytes.begin() + static_cast<std::ptrdiff_t>(reply.taken);
            taken.insert(taken.end(), from, from + static_cast<std::ptrdiff_t>(packet));
            reply.taken += packet;
            if (packet < 64) {
                ended = true;
                break;
            }
        }
        if (reply.taken >= reply.bytes.size()) {
            // A reply of whole packets (a reply cut to nothing among them) ends with a
            // zero-length packet where the adapter sends one; a transfer with no room left ends
            // without it, and the next one meets it.
            const bool zeroLength = !ended && (reply.bytes.empty() || reply.zeroLengthAfter);
            // Example: a 128-byte reply with its zero-length flag fills a 128-byte capacity; it
            // stays queued fully taken, so the next IN receives only the empty packet.
            if (zeroLength && taken.size() >= capacity && !reply.bytes.empty())
                break;
            ended = ended || zeroLength;
            endpoint.pop_front();
        }
        if (ended || taken.size() >= capacity)
            break;
        // A reply of whole packets and room left: the transfer goes on with the next reply.
    }
    // A time-out waits out the rest of its time and charges the whole time-out to the model.
    if (status == StatusTimeout) {
        const std::uint64_t now = clock_.nowUs();
        if (!waitUnlocked(lock, adapter, deadline > now ? deadline - now : 0)) {
            lock.unlock();
            log(id, TransferDirection::In, buffer, 0, StatusNoDevice, length, timeoutMs);
            return StatusNoDevice;
        }
        adapter.modelledNs_ += limit * 1000;
    }
    // The reply is fetched at least one frame after the OUT's frame began: with outFrameNs_
    // 2,000,000 and modelled 2,300,000 the fetch is at 3,000,000.
    const std::uint64_t fetch =
        std::max(adapter.modelledNs_.load(), adapter.outFrameNs_ + UsbFrameNs);
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(length, taken.size()));
    // Bytes beyond length are taken from the endpoint but not copied.
    if (status == KitSuccess && taken.size() > length)
        status = StatusOverflow;
    if (count > 0)
        std::memcpy(buffer, taken.data(), count);
    moved = count;
    adapter.modelledNs_.store(fetch + usbNs(static_cast<std::uint32_t>(taken.size())));
    lock.unlock();
    log(id, TransferDirection::In, buffer, count, status, length, timeoutMs);
    return status;
}

KitStatus SimulatedKit::transferDefaultPipe(DeviceHandle device, bool read, std::uint8_t* buffer,
                                            std::uint32_t length, std::uint32_t& moved,
                                            const std::array<std::uint8_t, 8>& setup,
                                            std::uint32_t) {
    moved = 0;
    std::unique_lock lock(mutex_);
    SimAdapter* adapter = live(device);
    if (!adapter) {
        lock.unlock();
        log(-1, TransferDirection::Control, buffer, 0, StatusNoDevice, length);
        return StatusNoDevice;
    }
    // Standard GET_DESCRIPTOR only: the device descriptor and the string descriptors.
    std::vector<std::uint8_t> descriptor;
    const AdapterConfig& config = adapter->config_;
    // A standard device-to-host GET_DESCRIPTOR; setup[3] gives the descriptor type and setup[2]
    // its index.
    const bool getDescriptor = read && setup[0] == 0x80 && setup[1] == 0x06;
    // The ids go out low byte first; the string indexes point to the descriptors built below.
    if (getDescriptor && setup[3] == 1) {
        descriptor = {18,
                      1,
                      0x00,
                      0x02,
                      0,
                      0,
                      0,
                      64,
                      static_cast<std::uint8_t>(config.vendorId),
                      static_cast<std::uint8_t>(config.vendorId >> 8),
                      static_cast<std::uint8_t>(config.productId),
                      static_cast<std::uint8_t>(config.productId >> 8),
                      config.revision,
                      0,
                      ManufacturerIndex,
                      ProductIndex,
                      SerialIndex,
                      1};
    } else if (getDescriptor && setup[3] == 3) {
        switch (setup[2]) {
        case 0:
            descriptor = {4, 3, 0x09, 0x04};
            break;
        case ManufacturerIndex:
            descriptor = stringDescriptor("Quorvel");
            break;
        case ProductIndex:
            descriptor = stringDescriptor("USB I2C/SPI Host Adapter");
            break;
        case SerialIndex:
            descriptor = stringDescriptor(config.serial);
            break;
        default:
            break;
        }
    }
    const int id = adapter->id_;
    KitStatus status = KitSuccess;
    // Any other request, or an unknown string index, stalls.
    if (descriptor.empty()) {
        status = StatusStall;
    } else {
        // The requested length is little-endian; asking 255 for the 18-byte device descriptor
        // moves 18.
        const std::uint32_t asked = setup[6] | static_cast<std::uint32_t>(setup[7]) << 8;
        moved = std::min({length, asked, static_cast<std::uint32_t>(descriptor.size())});
        std::memcpy(buffer, descriptor.data(), moved);
        const std::uint64_t ns = adapter->modelledNs_.load();
        // The control transfer is modelled as starting at the next frame boundary.
        adapter->modelledNs_.store(ns / UsbFrameNs * UsbFrameNs + UsbFrameNs + usbNs(moved));
    }
    lock.unlock();
    log(id, TransferDirection::Control, buffer, moved, status, length);
    return status;
}

std::string SimulatedKit::statusText(KitStatus status) const {
    switch (status) {
    case KitSuccess:
        return "Success";
    case StatusTimeout:
        return "Time-out";
    case StatusNoDevice:
        return "Device not attached";
    case StatusStall:
        return "Request not supported";
    case StatusWrongPipe:
        return "No such pipe";
    case StatusRegistered:
        return "Already registered";
    case StatusOverflow:
        return "More data than asked for";
    case StatusTransactionError:
        return "Transaction error";
    default:
        return "Unknown status";
    }
}
