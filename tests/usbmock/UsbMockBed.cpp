#include "usbmock/UsbMockBed.h"

#include <umockdev.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <stdexcept>

namespace {

// Device nodes whose opening fails, with the errno it fails with. Consulted by the open()
// interposers below, which every open of the process passes through.
std::mutex refusalMutex;
std::map<std::string, int> refusedNodes; // guarded by refusalMutex
std::atomic<bool> anyRefused{false};

int refusalFor(const char* path) {
    if (!anyRefused.load(std::memory_order_acquire))
        return 0;
    std::lock_guard lock(refusalMutex);
    const auto it = refusedNodes.find(path);
    return it == refusedNodes.end() ? 0 : it->second;
}

void setRefusal(const std::string& node, int error) {
    std::lock_guard lock(refusalMutex);
    if (error)
        refusedNodes[node] = error;
    else
        refusedNodes.erase(node);
    anyRefused.store(!refusedNodes.empty(), std::memory_order_release);
}

template <class Function> Function nextSymbol(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, unsigned)) : 0;
}

// Fails with the node's refusal, or opens through `next`.
template <class Function, class... Mode>
int openOrRefuse(Function next, const char* path, int flags, Mode... mode) {
    if (const int error = refusalFor(path)) {
        errno = error;
        return -1;
    }
    return next(path, flags, mode...);
}

constexpr std::uint8_t InterfaceClass = 0xFF;

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

} // namespace

// The process's open() goes through here first (the test program precedes every library in the
// symbol search), then on to umockdev's preload library and the C library.
using OpenFunction = int (*)(const char*, int, ...);
using CheckedOpenFunction = int (*)(const char*, int);

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const auto next = nextSymbol<OpenFunction>("open");
    return openOrRefuse(next, path, flags, mode);
}

extern "C" int __open_2(const char* path, int flags) {
    static const auto next = nextSymbol<CheckedOpenFunction>("__open_2");
    return openOrRefuse(next, path, flags);
}

// On this platform the 64-bit forms are the same functions.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
extern "C" int __open64_2(const char* path, int flags) __attribute__((alias("__open_2")));

struct UsbMockBed::Device {
    int adapterId = -1;      // -1: a device of other ids
    DeviceHandle handle = 0; // the kit's handle of the adapter while this device is plugged
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    unsigned inPipe = 0; // the bulk endpoints' addresses
    unsigned outPipe = 0;
    std::string sysPath;
    std::string node;
    bool gone = false;
    std::deque<usbdevfs_urb*> done;     // URBs to reap
    std::vector<usbdevfs_urb*> pending; // IN URBs without a reply
    // Bulk endpoints that stalled: each URB on them fails with -EPIPE until a CLEAR_HALT.
    std::set<unsigned> halted;
    std::map<unsigned, int> clearHalts; // CLEAR_HALT requests that reached it, by endpoint
};

struct UsbMockBed::State {
    SimulatedKit& kit;
    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;

    // The ioctl's argument as the caller passed it. The handler runs in the caller's process
    // (umockdev's worker thread) while the caller waits for the ioctl to complete, so it reads and
    // writes the caller's URBs and buffers in place instead of copying them over umockdev's
    // socket, which would take a round trip for each.
    template <class T> static T* argument(UMockdevIoctlClient* client) {
        T* pointer = nullptr;
        std::memcpy(&pointer, umockdev_ioctl_client_get_arg(client)->data, sizeof pointer);
        return pointer;
    }

    // Taken by the ioctl handler (umockdev's worker thread) and the bed's calls; never held
    // while a test bed call runs, which may wait for that thread.
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Device>> devices; // by device node
    struct UrbFault {
        int status = 0;
        int endpoint = AnyEndpoint;
    };
    std::map<int, UrbFault> failNext; // by adapter id
    std::map<int, int> refusals;      // adapter id -> errno of open
    int nextAddress = 2;
    std::uint16_t inPacketSize = 64; // of the devices made from now on
    std::uint16_t outPacketSize = 64;
    std::atomic<std::uint32_t> transferTimeoutMs{0};

    explicit State(SimulatedKit& k) : kit(k) {}

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<State*>(self)->ioctl(client);
    }

    Device* live(int adapterId) {
        for (auto& [node, device] : devices)
            if (device->adapterId == adapterId && !device->gone)
                return device.get();
        return nullptr;
    }

    gboolean ioctl(UMockdevIoctlClient* client) {
        std::lock_guard lock(mutex);
        const auto it = devices.find(umockdev_ioctl_client_get_devnode(client));
        if (it == devices.end())
            return FALSE;
        Device& device = *it->second;
        switch (umockdev_ioctl_client_get_request(client)) {
        case USBDEVFS_GET_CAPABILITIES: {
            // One URB per transfer whatever its length, as current kernels do.
            *argument<std::uint32_t>(client) =
                USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_SETCONFIGURATION:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET:
            umockdev_ioctl_client_complete(client, device.gone ? -1 : 0, device.gone ? ENODEV : 0);
            return TRUE;
        case USBDEVFS_CLEAR_HALT:
            clearHalt(device, client);
            return TRUE;
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL:
            // No kernel driver is bound to the interface: nothing to detach.
            umockdev_ioctl_client_complete(client, -1, device.gone ? ENODEV : ENODATA);
            return TRUE;
        case USBDEVFS_SUBMITURB:
            submit(device, client);
            return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            reap(device, client);
            return TRUE;
        case USBDEVFS_DISCARDURB:
            discard(device, client);
            return TRUE;
        default:
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return TRUE;
        }
    }

    void submit(Device& device, UMockdevIoctlClient* client) {
        if (device.gone || device.adapterId < 0) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return;
        }
        auto* urb = argument<usbdevfs_urb>(client);
        auto* data = static_cast<std::uint8_t*>(urb->buffer);
        const auto length = static_cast<std::uint32_t>(std::max(urb->buffer_length, 0));
        int status = 0;
        int error = 0;
        bool keep = false;
        std::uint32_t moved = 0;
        const bool bulk = urb->type == USBDEVFS_URB_TYPE_BULK;
        const auto fault = failNext.find(device.adapterId);
        if (bulk && device.halted.contains(urb->endpoint)) {
            status = -EPIPE;
        } else if (fault != failNext.end() && (fault->second.endpoint == AnyEndpoint ||
                                               fault->second.endpoint == urb->endpoint)) {
            status = fault->second.status;
            failNext.erase(fault);
        } else if (bulk) {
            const bool read = (urb->endpoint & 0x80) != 0;
            const KitStatus kitStatus = kit.transferBulk(device.handle, urb->endpoint, read, data,
                                                         length, moved, transferTimeoutMs.load());
            // Not ended within its time: the URB waits until libusb discards it, with what it took.
            if (kitStatus == SimulatedKit::StatusTimeout)
                keep = true;
            else
                mapStatus(kitStatus, status, error);
        } else if (urb->type == USBDEVFS_URB_TYPE_CONTROL && length >= 8) {
            std::array<std::uint8_t, 8> setup{};
            std::memcpy(setup.data(), data, setup.size());
            const bool read = (setup[0] & 0x80) != 0;
            mapStatus(
                kit.transferDefaultPipe(device.handle, read, data + 8, length - 8, moved, setup, 0),
                status, error);
        } else {
            error = EINVAL;
        }
        if (error) {
            umockdev_ioctl_client_complete(client, -1, error);
            return;
        }
        // A stalled bulk endpoint stays halted, as a device's does; a control endpoint takes the
        // next setup packet.
        if (bulk && status == -EPIPE)
            device.halted.insert(urb->endpoint);
        urb->status = status;
        urb->actual_length = static_cast<int>(moved);
        if (keep)
            device.pending.push_back(urb);
        else
            device.done.push_back(urb);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // The host's clear-halt: the endpoint takes URBs again, and the adapter starts its data
    // toggles again. The kit's lock comes after the bed's, as in submit.
    void clearHalt(Device& device, UMockdevIoctlClient* client) {
        const unsigned endpoint = *argument<unsigned>(client);
        int error = 0;
        if (device.gone ||
            (device.adapterId >= 0 && kit.handleOf(device.adapterId) != device.handle))
            error = ENODEV;
        else if (endpoint != device.inPipe && endpoint != device.outPipe)
            error = ENOENT; // none of the interface's endpoints
        if (error) {
            umockdev_ioctl_client_complete(client, -1, error);
            return;
        }
        ++device.clearHalts.insert({endpoint, 0}).first->second;
        device.halted.erase(endpoint);
        if (device.adapterId >= 0)
            kit.clearHalt(device.handle, endpoint);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // A kit status as usbfs gives it: the submission's errno, or the URB's status.
    static void mapStatus(KitStatus kitStatus, int& status, int& error) {
        switch (kitStatus) {
        case KitSuccess:
            break;
        case SimulatedKit::StatusNoDevice:
            error = ENODEV;
            break;
        case SimulatedKit::StatusWrongPipe:
            error = ENOENT;
            break;
        case SimulatedKit::StatusOverflow: // a packet did not fit the room left in the buffer
            status = -EOVERFLOW;
            break;
        case SimulatedKit::StatusTransactionError: // no handshake seen: a bus error
            status = -EPROTO;
            break;
        default: // a request the device does not support: it stalls
            status = -EPIPE;
            break;
        }
    }

    void reap(Device& device, UMockdevIoctlClient* client) {
        if (device.done.empty()) {
            umockdev_ioctl_client_complete(client, -1, device.gone ? ENODEV : EAGAIN);
            return;
        }
        *argument<usbdevfs_urb*>(client) = device.done.front();
        device.done.pop_front();
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    void discard(Device& device, UMockdevIoctlClient* client) {
        const auto it =
            std::find(device.pending.begin(), device.pending.end(), argument<usbdevfs_urb>(client));
        if (it == device.pending.end()) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return;
        }
        (*it)->status = -ENOENT; // with the bytes it took
        device.done.push_back(*it);
        device.pending.erase(it);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    static void finish(usbdevfs_urb* urb, int status) {
        urb->status = status;
        urb->actual_length = 0;
    }
};

UsbMockBed::UsbMockBed(SimulatedKit& kit) : kit_(kit), state_(std::make_unique<State>(kit)) {
    if (!preloaded())
        throw std::runtime_error("umockdev's preload library is not loaded: run the test under "
                                 "umockdev-wrapper");
    state_->testbed = umockdev_testbed_new();
    state_->handler = umockdev_ioctl_base_new();
    g_signal_connect(state_->handler, "handle-ioctl", G_CALLBACK(&State::onIoctl), state_.get());
    // libusb is the host: its clear-halts come through CLEAR_HALT.
    kit_.setClearsHaltsItself(false);
    mirror();
}

UsbMockBed::~UsbMockBed() {
    kit_.setClearsHaltsItself(true);
    for (const auto& [node, device] : state_->devices)
        setRefusal(node, 0);
    g_object_unref(state_->handler);
    g_object_unref(state_->testbed);
}

bool UsbMockBed::preloaded() {
    void* library = dlopen("libumockdev-preload.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    dlclose(library);
    return true;
}

std::vector<std::uint8_t> UsbMockBed::descriptors(const AdapterConfig& c, std::uint8_t inPipe,
                                                  std::uint8_t outPipe, std::uint16_t inPacketSize,
                                                  std::uint16_t outPacketSize) {
    const auto low = [](std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto high = [](std::uint32_t v) { return static_cast<std::uint8_t>(v >> 8 & 0xFF); };
    return {// device: USB 2.0, class in the interface, 64-byte control packets, strings 1 to 3
            18, 1, 0x00, 0x02, 0, 0, 0, 64, low(c.vendorId), high(c.vendorId), low(c.productId),
            high(c.productId), c.revision, 0, 1, 2, 3, 1,
            // configuration 1: one interface, bus-powered, 100 mA
            9, 2, 32, 0, 1, 1, 0, 0x80, 50,
            // interface 0: vendor-specific, two endpoints
            9, 4, 0, 0, 2, InterfaceClass, 0, 0, 0,
            // the bulk pipes of the product id
            7, 5, inPipe, 2, low(inPacketSize), high(inPacketSize), 0, 7, 5, outPipe, 2,
            low(outPacketSize), high(outPacketSize), 0};
}

void UsbMockBed::mirror() {
    std::vector<int> add;
    std::vector<Device*> gone;
    {
        std::lock_guard lock(state_->mutex);
        for (int id = 0; id < kit_.adapterCount(); ++id) {
            Device* device = state_->live(id);
            const DeviceHandle handle = kit_.handleOf(id);
            if (device && device->handle != handle)
                gone.push_back(device);
            if (handle && (!device || device->handle != handle))
                add.push_back(id);
        }
    }
    for (Device* device : gone)
        remove(*device);
    for (const int id : add)
        this->add(id);
}

void UsbMockBed::add(int adapterId) {
    SimAdapter& adapter = kit_.adapter(adapterId);
    addDevice(adapterId, kit_.handleOf(adapterId), adapter.config(),
              static_cast<std::uint8_t>(adapter.inPipe()),
              static_cast<std::uint8_t>(adapter.outPipe()));
}

std::string UsbMockBed::addDevice(int adapterId, DeviceHandle handle, const AdapterConfig& config,
                                  std::uint8_t inPipe, std::uint8_t outPipe) {
    auto device = std::make_unique<Device>();
    int address = 0;
    std::uint16_t inPacketSize = 0;
    std::uint16_t outPacketSize = 0;
    {
        std::lock_guard lock(state_->mutex);
        address = state_->nextAddress++;
        inPacketSize = state_->inPacketSize;
        outPacketSize = state_->outPacketSize;
    }
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/001/%03d", address);
    device->adapterId = adapterId;
    device->handle = handle;
    device->vendorId = config.vendorId;
    device->productId = config.productId;
    device->inPipe = inPipe;
    device->outPipe = outPipe;
    device->node = node;
    device->sysPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(address);
    char ids[64];
    std::snprintf(ids, sizeof ids, "A: idVendor=%04x\\n\nA: idProduct=%04x\\n\n", config.vendorId,
                  config.productId);
    const std::string record =
        "P: " + device->sysPath.substr(4) + "\nN: " + device->node.substr(5) +
        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=" + device->node +
        "\nE: BUSNUM=001\nE: DEVNUM=" + device->node.substr(17) +
        "\nA: busnum=1\\n\nA: devnum=" + std::to_string(address) +
        "\\n\nA: speed=12\\n\nA: bConfigurationValue=1\\n\n" + ids + "A: serial=" + config.serial +
        "\\n\nH: descriptors=" +
        hex(descriptors(config, inPipe, outPipe, inPacketSize, outPacketSize)) + "\n";
    const std::string added = device->node;
    {
        std::lock_guard lock(state_->mutex);
        if (const auto it = state_->refusals.find(adapterId); it != state_->refusals.end())
            setRefusal(added, it->second);
        state_->devices.emplace(added, std::move(device));
    }
    // The node answers before the arrival is announced.
    umockdev_testbed_attach_ioctl(state_->testbed, added.c_str(), state_->handler, nullptr);
    if (!umockdev_testbed_add_from_string(state_->testbed, record.c_str(), nullptr))
        throw std::runtime_error("umockdev refused the device record of " + added);
    return added;
}

void UsbMockBed::remove(Device& device) {
    {
        std::lock_guard lock(state_->mutex);
        device.gone = true;
        // The kernel ends a departed device's URBs with "no device".
        for (usbdevfs_urb* urb : device.pending) {
            State::finish(urb, -ENODEV);
            device.done.push_back(urb);
        }
        device.pending.clear();
    }
    umockdev_testbed_uevent(state_->testbed, device.sysPath.c_str(), "remove");
    umockdev_testbed_remove_device(state_->testbed, device.sysPath.c_str());
}

std::string UsbMockBed::addForeignDevice(std::uint16_t vendorId, std::uint16_t productId) {
    AdapterConfig config;
    config.vendorId = vendorId;
    config.productId = productId;
    config.serial = "FOREIGN";
    return addDevice(-1, 0, config, 0x81, 0x01);
}

void UsbMockBed::failNextUrb(int adapterId, int status, int endpoint) {
    std::lock_guard lock(state_->mutex);
    state_->failNext[adapterId] = {status, endpoint};
}

void UsbMockBed::setTransferTimeout(std::uint32_t timeoutMs) {
    state_->transferTimeoutMs = timeoutMs;
}

void UsbMockBed::setPacketSizes(std::uint16_t inSize, std::uint16_t outSize) {
    std::lock_guard lock(state_->mutex);
    state_->inPacketSize = inSize;
    state_->outPacketSize = outSize;
}

int UsbMockBed::clearHalts(int adapterId, unsigned endpoint) const {
    std::lock_guard lock(state_->mutex);
    int count = 0;
    for (const auto& entry : state_->devices) {
        const Device& device = *entry.second;
        if (const auto it = device.clearHalts.find(endpoint);
            device.adapterId == adapterId && it != device.clearHalts.end())
            count += it->second;
    }
    return count;
}

void UsbMockBed::refuseOpen(int adapterId, int error) {
    std::lock_guard lock(state_->mutex);
    if (error)
        state_->refusals[adapterId] = error;
    else
        state_->refusals.erase(adapterId);
    if (Device* device = state_->live(adapterId))
        setRefusal(device->node, error);
}

int UsbMockBed::adapterDevices(const std::vector<UsbMatch>& matches) const {
    std::lock_guard lock(state_->mutex);
    int count = 0;
    for (const auto& entry : state_->devices) {
        const auto& device = entry.second;
        const bool named = std::any_of(matches.begin(), matches.end(), [&](const UsbMatch& m) {
            return m.vendorId == device->vendorId && m.productId == device->productId;
        });
        if (device->adapterId >= 0 && !device->gone && named &&
            !state_->refusals.contains(device->adapterId))
            ++count;
    }
    return count;
}

std::string UsbMockBed::deviceNode(int adapterId) const {
    std::lock_guard lock(state_->mutex);
    const Device* device = state_->live(adapterId);
    return device ? device->node : std::string();
}
