/*
 * Runs the kit's USB side on libusb. Devices are noticed by hotplug callbacks, or by polling the
 * device list where hotplug is missing or not wanted, and every arrival and departure is queued as
 * Work for one event thread. That thread opens and claims matching devices, calls the attach,
 * detach and refused events, and drives libusb's event handling. Open devices sit in a map of
 * shared pointers keyed by handle. Transfers look one up under devicesMutex_ and then hold its io
 * mutex, so a close waits for a running transfer and a later transfer sees the null handle.
 */
#include "link/LibusbKit.h"

#include <climits>
#include <sys/time.h>
#include <system_error>

using usbdetail::DeviceKey;
using usbdetail::InvalidParamStatus;
using usbdetail::NoDeviceStatus;
using usbdetail::statusFromLibusb;

// One opened adapter. `io` is held by every transfer and by the close, so a device is never
// closed under a running transfer.
struct LibusbKit::OpenDevice {
    // Taken by close and by each transfer around its libusb call.
    std::mutex io;
    libusb_device_handle* handle = nullptr; // null once closed; guarded by io
    int interfaceNumber = 0;
    UsbDeviceInfo info;
    // By endpoint number, 0 = not known.
    std::array<std::uint16_t, 16> inPacketSize{};
    std::array<std::uint16_t, 16> outPacketSize{};

    // Safe to call repeatedly: after the first call the null handle makes it return at once. The
    // interface is released before the handle is closed.
    void close() {
        std::lock_guard lock(io);
        if (!handle)
            return;
        libusb_release_interface(handle, interfaceNumber);
        libusb_close(handle);
        handle = nullptr;
    }
};

namespace {

// Depth is what libusb_get_port_numbers returns; an error from it leaves depth 0.
DeviceKey keyOf(libusb_device* device) {
    DeviceKey key;
    key.bus = libusb_get_bus_number(device);
    key.address = libusb_get_device_address(device);
    const int depth =
        libusb_get_port_numbers(device, key.ports.data(), static_cast<int>(key.ports.size()));
    key.depth = depth > 0 ? static_cast<std::uint8_t>(depth) : 0;
    return key;
}

// Without an interface descriptor the interface fields keep their defaults; wanted uses this form,
// which compares only the device fields.
usbdetail::DeviceIds idsOf(const libusb_device_descriptor& d,
                           const libusb_interface_descriptor* first = nullptr) {
    usbdetail::DeviceIds ids{d.idVendor, d.idProduct, d.bDeviceClass, d.bDeviceSubClass};
    if (first) {
        ids.interfaceClass = first->bInterfaceClass;
        ids.interfaceSubClass = first->bInterfaceSubClass;
        ids.interfaceProtocol = first->bInterfaceProtocol;
    }
    return ids;
}

} // namespace

LibusbKit::LibusbKit() : LibusbKit(Options{}) {}

LibusbKit::LibusbKit(Options options) : options_(options) {}

LibusbKit::~LibusbKit() {
    uninit();
}

// A second init while a context exists is refused as busy. The present devices are queued first
// (by the hotplug registration or the poll), then the barrier, then the thread starts, so every
// present device has gone through arrive before init returns.
KitStatus LibusbKit::init(const std::vector<UsbMatch>& matches, Events events) {
    std::lock_guard lifecycle(lifecycleMutex_);
    if (context_)
        return statusFromLibusb(LIBUSB_ERROR_BUSY);
    libusb_context* context = nullptr;
    if (const int rc = libusb_init(&context); rc != LIBUSB_SUCCESS)
        return statusFromLibusb(rc);
    context_ = context;
    matches_ = matches;
    events_ = std::move(events);
    // Reset so a kit that was torn down earlier can run its loop again.
    stop_ = false;
    {
        std::lock_guard lock(queueMutex_);
        // Written under queueMutex_ because the wait below reads it under that lock.
        initialDone_ = false;
    }

    polling_ = options_.forcePolling || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG);
    if (!polling_) {
        // With ENUMERATE the present devices are announced from within the registration; the
        // callback only queues them.
        const int rc = libusb_hotplug_register_callback(
            context_,
            static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                              LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
            LIBUSB_HOTPLUG_ENUMERATE, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            LIBUSB_HOTPLUG_MATCH_ANY, &LibusbKit::hotplugCallback, this, &hotplugHandle_);
        hotplugRegistered_ = rc == LIBUSB_SUCCESS;
        // A failed registration falls back to polling.
        polling_ = !hotplugRegistered_;
    }
    if (polling_)
        poll();
    // Queued behind the arrivals above; the event thread sets initialDone_ when it reaches the
    // Barrier case.
    enqueue(Work{});

    try {
        thread_ = std::thread(&LibusbKit::eventLoop, this);
    } catch (const std::system_error&) {
        // teardown releases the queued arrivals' references and exits the context, so init can be
        // tried again.
        teardown();
        return statusFromLibusb(LIBUSB_ERROR_NO_MEM);
    }
    // The devices present are reported before init returns.
    std::unique_lock lock(queueMutex_);
    queueCondition_.wait(lock, [this] { return initialDone_; });
    return KitSuccess;
}

// Does nothing when no context exists, so the destructor can call it after an explicit uninit.
void LibusbKit::uninit() {
    std::lock_guard lifecycle(lifecycleMutex_);
    if (context_)
        teardown();
}

// Deregistering first stops new hotplug work; stop_ plus the interrupt wakes the loop from its
// wait. The join comes before the queue is dropped and the devices closed, so no Work runs against
// a closed device or an exited context. Devices closed here get no detach call.
void LibusbKit::teardown() {
    if (hotplugRegistered_)
        libusb_hotplug_deregister_callback(context_, hotplugHandle_);
    hotplugRegistered_ = false;
    stop_ = true;
    libusb_interrupt_event_handler(context_);
    if (thread_.joinable())
        thread_.join();
    dropQueue();

    std::map<DeviceHandle, std::shared_ptr<OpenDevice>> open;
    {
        std::lock_guard lock(devicesMutex_);
        // The map is swapped out under the lock and each device closed outside it, since a close
        // may wait on a running transfer's io.
        open.swap(devices_);
    }
    for (auto& [handle, device] : open)
        device->close();
    tracker_.forgetAll();
    events_ = {};
    libusb_exit(context_);
    context_ = nullptr;
}

// Returning 0 keeps the callback registered. An arrival takes a device reference, released after
// arrive runs or by dropQueue; a departure needs only the key.
int LIBUSB_CALL LibusbKit::hotplugCallback(libusb_context*, libusb_device* device,
                                           libusb_hotplug_event event, void* self) {
    // libusb forbids synchronous I/O here: the event thread does the opening and closing.
    auto* kit = static_cast<LibusbKit*>(self);
    // Only the device-level fields are compared here; the interface fields are checked when the
    // device is opened.
    if (!kit->wanted(device))
        return 0;
    Work work;
    work.key = keyOf(device);
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) {
        work.kind = Work::Kind::Arrive;
        work.device = libusb_ref_device(device);
    } else {
        work.kind = Work::Kind::Depart;
    }
    kit->enqueue(std::move(work));
    return 0;
}

bool LibusbKit::wanted(libusb_device* device) const {
    libusb_device_descriptor descriptor{};
    return libusb_get_device_descriptor(device, &descriptor) == LIBUSB_SUCCESS &&
           usbdetail::matchesDevice(matches_, idsOf(descriptor));
}

void LibusbKit::enqueue(Work work) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(work));
}

// Each unprocessed arrival still holds a device reference; these are released outside the queue
// lock.
void LibusbKit::dropQueue() {
    std::deque<Work> left;
    {
        std::lock_guard lock(queueMutex_);
        left.swap(queue_);
    }
    for (const Work& work : left)
        if (work.device)
            libusb_unref_device(work.device);
}

// Each turn handles queued work first. When a poll is due it polls and loops straight back, so the
// work it queued runs at once; otherwise libusb handles events for up to 100 ms.
void LibusbKit::eventLoop() {
    using SteadyClock = std::chrono::steady_clock;
    auto nextPoll = SteadyClock::now() + options_.pollInterval;
    while (!stop_) {
        processQueue();
        if (polling_ && SteadyClock::now() >= nextPoll) {
            poll();
            nextPoll = SteadyClock::now() + options_.pollInterval;
            continue;
        }
        // Returns early on events (hotplug callbacks among them) and when uninit interrupts.
        timeval timeout{0, 100000};
        libusb_handle_events_timeout_completed(context_, &timeout, nullptr);
    }
}

// stop_ is checked before each item so a long queue cannot hold up teardown. Items are popped
// under the lock and handled outside it, so hotplug callbacks can queue more meanwhile.
void LibusbKit::processQueue() {
    while (!stop_) {
        Work work;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty())
                return;
            work = queue_.front();
            queue_.pop_front();
        }
        switch (work.kind) {
        case Work::Kind::Arrive:
            arrive(work.device, work.key);
            // Balances the reference taken when the arrival was queued.
            libusb_unref_device(work.device);
            break;
        case Work::Kind::Depart:
            depart(work.key);
            break;
        case Work::Kind::Barrier: {
            std::lock_guard lock(queueMutex_);
            initialDone_ = true;
            queueCondition_.notify_all();
            break;
        }
        }
    }
}

// An arrival queued by an earlier poll but not yet handled is still unknown to the tracker and may
// be queued again; tracker_.arrive then returns 0 for the second one.
void LibusbKit::poll() {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    // A failed listing skips this round, so nothing is marked as departed.
    if (count < 0)
        return;
    std::vector<DeviceKey> present;
    for (ssize_t i = 0; i < count; ++i) {
        if (!wanted(list[i]))
            continue;
        const DeviceKey key = keyOf(list[i]);
        present.push_back(key);
        if (!tracker_.known(key))
            enqueue({Work::Kind::Arrive, libusb_ref_device(list[i]), key});
    }
    // Releases the list's references; each queued arrival holds its own.
    libusb_free_device_list(list, 1);
    for (const DeviceKey& key : tracker_.missing(std::move(present)))
        enqueue({Work::Kind::Depart, nullptr, key});
}

// Only the first arrival of a key gets a handle and is opened.
void LibusbKit::arrive(libusb_device* device, const DeviceKey& key) {
    const DeviceHandle handle = tracker_.arrive(key);
    if (!handle)
        return;
    int refusal = LIBUSB_SUCCESS;
    auto open = openDevice(device, refusal);
    if (!open) {
        libusb_device_descriptor descriptor{};
        // refused is called only when libusb_open or the claim failed, not for a device that
        // merely did not match or whose descriptors could not be read. The last argument tells
        // whether access was denied.
        if (refusal != LIBUSB_SUCCESS && events_.refused &&
            libusb_get_device_descriptor(device, &descriptor) == LIBUSB_SUCCESS)
            events_.refused({descriptor.idVendor, descriptor.idProduct, 0, 0},
                            statusFromLibusb(refusal), refusal == LIBUSB_ERROR_ACCESS);
        return;
    }
    {
        std::lock_guard lock(devicesMutex_);
        // Stored before attach runs, so the attach callback can already use the handle.
        devices_.emplace(handle, open);
    }
    // Without an attach callback the device is kept. A rejected device is closed, but its key
    // stays in the tracker unaccepted, so repeated arrivals are ignored and its departure reports
    // nothing.
    if (!events_.attach || events_.attach(handle, open->info))
        tracker_.accept(key);
    else
        closeDevice(handle);
}

void LibusbKit::depart(const DeviceKey& key) {
    const DeviceHandle handle = tracker_.depart(key);
    if (!handle)
        return;
    // detach runs while the device is still open; the close follows.
    if (events_.detach)
        events_.detach(handle);
    closeDevice(handle);
}

// Only the first altsetting of the first interface is examined, and the match includes its class
// fields. config is freed by owner on every return path.
std::shared_ptr<LibusbKit::OpenDevice> LibusbKit::openDevice(libusb_device* device,
                                                             int& refusal) const {
    refusal = LIBUSB_SUCCESS;
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS)
        return nullptr;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS)
        return nullptr;
    const std::unique_ptr<libusb_config_descriptor, void (*)(libusb_config_descriptor*)> owner(
        config, &libusb_free_config_descriptor);
    if (config->bNumInterfaces == 0 || config->interface[0].num_altsetting < 1)
        return nullptr;
    const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
    if (!usbdetail::matches(matches_, idsOf(descriptor, &alt)))
        return nullptr;

    auto open = std::make_shared<OpenDevice>();
    for (int i = 0; i < alt.bNumEndpoints; ++i) {
        const libusb_endpoint_descriptor& endpoint = alt.endpoint[i];
        auto& sizes = endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN ? open->inPacketSize
                                                                     : open->outPacketSize;
        // Indexed by endpoint number (the low four bits of the address); bits 10 to 0 of
        // wMaxPacketSize hold the packet size.
        sizes[endpoint.bEndpointAddress & 0x0F] = endpoint.wMaxPacketSize & 0x7FF;
    }
    if (const int rc = libusb_open(device, &open->handle); rc != LIBUSB_SUCCESS) {
        refusal = rc;
        open->handle = nullptr;
        return nullptr;
    }
    // Not every platform can detach kernel drivers; the claim below tells whether it matters.
    libusb_set_auto_detach_kernel_driver(open->handle, 1);
    // If the claim fails, the handle is closed again and the error goes back as refusal.
    if (const int rc = libusb_claim_interface(open->handle, alt.bInterfaceNumber);
        rc != LIBUSB_SUCCESS) {
        refusal = rc;
        libusb_close(open->handle);
        open->handle = nullptr;
        return nullptr;
    }
    open->interfaceNumber = alt.bInterfaceNumber;
    open->info = {descriptor.idVendor, descriptor.idProduct, alt.bInterfaceNumber, 0};
    return open;
}

// Returns a shared copy, so an OpenDevice that closeDevice erases from the map lives on while a
// transfer holds it.
std::shared_ptr<LibusbKit::OpenDevice> LibusbKit::find(DeviceHandle device) const {
    std::lock_guard lock(devicesMutex_);
    const auto it = devices_.find(device);
    return it == devices_.end() ? nullptr : it->second;
}

void LibusbKit::closeDevice(DeviceHandle device) {
    std::shared_ptr<OpenDevice> open;
    {
        std::lock_guard lock(devicesMutex_);
        const auto it = devices_.find(device);
        if (it == devices_.end())
            return;
        open = std::move(it->second);
        devices_.erase(it);
    }
    open->close();
}

KitStatus LibusbKit::getDeviceInfo(DeviceHandle device, UsbDeviceInfo& info) {
    const auto open = find(device);
    if (!open)
        return NoDeviceStatus;
    info = open->info;
    return KitSuccess;
}

// getDeviceInfo allocates nothing, so there is nothing to release.
void LibusbKit::putDeviceInfo(DeviceHandle) {}

// Checks the endpoint direction and buffer, stages IN transfers whose length is not whole packets,
// runs the transfer under io, and copies back. With 64-byte packets, asking 10 bytes uses a
// 64-byte staging buffer, and a 12-byte reply gives moved 10 and OverflowStatus. Asking 128 reads
// straight into the caller's buffer.
KitStatus LibusbKit::transferBulk(DeviceHandle device, std::uint32_t pipe, bool read,
                                  std::uint8_t* buffer, std::uint32_t length, std::uint32_t& moved,
                                  std::uint32_t timeoutMs) {
    moved = 0;
    const auto open = find(device);
    if (!open)
        return NoDeviceStatus;
    if (!usbdetail::pipeFits(pipe, read) || (length && !buffer))
        return InvalidParamStatus;
    const auto endpoint = static_cast<unsigned char>(pipe);
    // IN transfers take whole packets; the caller gets at most what it asked for, and bytes
    // beyond it in the last packet fail the transfer.
    const std::uint64_t full =
        read ? usbdetail::inBufferLength(length, open->inPacketSize[endpoint & 0x0F]) : length;
    // libusb takes the transfer length as an int.
    if (full > INT_MAX)
        return InvalidParamStatus;
    std::vector<std::uint8_t> staging;
    std::uint8_t* data = buffer;
    if (full != length) {
        staging.resize(full);
        data = staging.data();
    }

    std::lock_guard lock(open->io);
    // closeDevice may have closed the device between the find and the lock.
    if (!open->handle)
        return NoDeviceStatus;
    int actual = 0;
    // A time-out of 0 is a wait for ever to libusb.
    const int rc = libusb_bulk_transfer(open->handle, endpoint, data, static_cast<int>(full),
                                        &actual, std::max<std::uint32_t>(timeoutMs, 1));
    // A stalled endpoint stays halted until the host clears it; cleared now, the next transfer
    // reaches the adapter again. After a transaction error (libusb's I/O error) Linux's xHCI
    // driver resets the host's side of the endpoint's data toggle and leaves the device's to a
    // clear-halt: cleared, both start again at DATA0; otherwise the device acknowledges the next
    // packet and throws it away as a copy of the last one.
    if (rc == LIBUSB_ERROR_PIPE || rc == LIBUSB_ERROR_IO)
        libusb_clear_halt(open->handle, endpoint);
    // A time-out may still have moved bytes; they are reported.
    const auto received = static_cast<std::uint32_t>(std::max(actual, 0));
    // Reading in place, the buffer length was exactly `length`, so received cannot exceed it.
    if (data == buffer) {
        moved = std::min(received, length);
        return statusFromLibusb(rc);
    }
    return usbdetail::copyBack(data, received, buffer, length, moved, statusFromLibusb(rc));
}

// checkControl rejects a direction that disagrees with `read` and a data stage longer than
// `length`. The transfer then uses the setup's own length, and a non-negative libusb result is the
// count of bytes moved.
KitStatus LibusbKit::transferDefaultPipe(DeviceHandle device, bool read, std::uint8_t* buffer,
                                         std::uint32_t length, std::uint32_t& moved,
                                         const std::array<std::uint8_t, 8>& setup,
                                         std::uint32_t timeoutMs) {
    moved = 0;
    const auto open = find(device);
    if (!open)
        return NoDeviceStatus;
    const usbdetail::ControlSetup fields = usbdetail::decodeSetup(setup);
    if (const KitStatus status = usbdetail::checkControl(fields, read, length))
        return status;
    if (fields.length && !buffer)
        return InvalidParamStatus;

    std::lock_guard lock(open->io);
    if (!open->handle)
        return NoDeviceStatus;
    // As in transferBulk, a time-out of 0 is raised to 1 ms.
    const int rc = libusb_control_transfer(open->handle, fields.requestType, fields.request,
                                           fields.value, fields.index, buffer, fields.length,
                                           std::max<std::uint32_t>(timeoutMs, 1));
    if (rc < 0)
        return statusFromLibusb(rc);
    moved = static_cast<std::uint32_t>(rc);
    return KitSuccess;
}

// An unknown device, or an endpoint with no recorded size, gives 64.
std::uint32_t LibusbKit::packetSize(DeviceHandle device, std::uint32_t pipe) const {
    std::uint32_t size = 0;
    if (const auto open = find(device))
        size = (pipe & LIBUSB_ENDPOINT_IN ? open->inPacketSize : open->outPacketSize)[pipe & 0x0F];
    return size ? size : usbdetail::FullSpeedPacketSize;
}

bool LibusbKit::timedOut(KitStatus status) const {
    return status == statusFromLibusb(LIBUSB_ERROR_TIMEOUT);
}

// Statuses above 0xFFFF map to the name of LIBUSB_ERROR_OTHER.
std::string LibusbKit::statusText(KitStatus status) const {
    return libusb_error_name(usbdetail::libusbFromStatus(status));
}
