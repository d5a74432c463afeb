#include "link/AdapterLink.h"

#include "link/Clock.h"
#include "link/Frames.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

std::string formatMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

const std::vector<UsbMatch>& AdapterLink::matchTable() {
    static const std::vector<UsbMatch> table{
        {0x04CC, 0xF297},
        {0x18E4, 0x2000},
        {0x18E4, 0x2003},
    };
    return table;
}

namespace {
constexpr PipeRange i2cPipes[] = {
    {0x1000, 0x2001, 0x82, 0x02},
    {0x2003, 0x2009, 0x83, 0x03},
    {0x200C, 0x200C, 0x83, 0x03},
    {0xF297, 0xF299, 0x82, 0x02},
};
constexpr PipeRange spiPipes[] = {
    {0x1000, 0x2001, 0x82, 0x02},
    {0x2003, 0x2005, 0x83, 0x03},
    {0x200C, 0x200C, 0x83, 0x03},
    {0xF297, 0xF299, 0x82, 0x02},
};
} // namespace

std::span<const PipeRange> i2cPipeTable() {
    return i2cPipes;
}

std::span<const PipeRange> spiPipeTable() {
    return spiPipes;
}

bool AdapterLink::pipesFor(std::uint32_t productId, std::uint32_t& readPipe,
                           std::uint32_t& writePipe) {
    return pipesFor(i2cPipeTable(), productId, readPipe, writePipe);
}

bool AdapterLink::pipesFor(std::span<const PipeRange> table, std::uint32_t productId,
                           std::uint32_t& readPipe, std::uint32_t& writePipe) {
    for (const PipeRange& range : table)
        if (productId >= range.first && productId <= range.last) {
            readPipe = range.readPipe;
            writePipe = range.writePipe;
            return true;
        }
    return false;
}

KitStatus AdapterLink::waitForAttach(std::uint32_t timeoutMs) {
    // Polled on the program's clock, so a test on virtual time sees the wait without waiting.
    Clock& clock = programClock();
    const std::uint64_t end = clock.nowUs() + std::uint64_t{timeoutMs} * 1000;
    for (;;) {
        if (list_.AttachEvent.waitFor(std::chrono::milliseconds(0)))
            return KitSuccess;
        if (clock.nowUs() >= end)
            return WaitTimeout;
        clock.sleepMs(1);
    }
}

AdapterLink::AdapterLink(UsbKit& kit, LinkHost& host) : kit_(kit), host_(host) {}

AdapterLink::~AdapterLink() {
    Stop();
}

bool AdapterLink::Initialize() {
    {
        std::lock_guard lock(list_.ListMutex);
        list_.Entries.clear();
        list_.Active = nullptr;
    }
    list_.DeviceFreeEvent.signal();
    UsbKit::Events events;
    events.attach = [this](DeviceHandle device, const UsbDeviceInfo& info) {
        return deviceAttach(device, info);
    };
    events.detach = [this](DeviceHandle device) { deviceDetach(device); };
    events.refused = [this](const UsbDeviceInfo& info, KitStatus status, bool noPermission) {
        deviceRefused(info, status, noPermission);
    };
    const KitStatus status = kit_.init(matchTable(), std::move(events));
    if (status != KitSuccess) {
        host_.linkMessage(formatMessage("main: failed to initialize USB driver: error 0x%x %s",
                                        status, kit_.statusText(status).c_str()));
        return false;
    }
    registered_ = true;
    return true;
}

void AdapterLink::Stop() {
    if (!registered_)
        return;
    // The adapter outlives the program: the packets of a frame it began to take stay in it, and
    // the next program's first frame would complete that frame.
    forgetAdaptersThatLeft();
    for (AdapterState& state : states_) {
        while (!state.restOfFrame.empty()) {
            const std::size_t before = state.restOfFrame.size();
            KitStatus status = KitSuccess;
            if (finishBegunFrame(state, status) || state.restOfFrame.size() == before)
                break;
        }
    }
    kit_.uninit();
    registered_ = false;
    // What the link knew of the adapters is not known to hold when it registers again.
    states_.clear();
}

bool AdapterLink::deviceAttach(DeviceHandle device, const UsbDeviceInfo& info) {
    {
        // A kit may report one adapter twice; it stays one entry.
        std::lock_guard lock(list_.ListMutex);
        for (const auto& listed : list_.Entries)
            if (listed->Handle == device) {
                list_.AttachEvent.signal();
                return true;
            }
    }
    std::unique_ptr<TAdapterEntry> entry(new (std::nothrow) TAdapterEntry);
    if (!entry) {
        host_.postLinkMessage("DeviceAttach: failed allocating memory");
        list_.AttachEvent.signal();
        return false;
    }
    entry->Handle = device;
    entry->VendorId = info.vendorId;
    entry->ProductId = info.productId;
    entry->InterfaceNumber = info.interfaceNumber;
    entry->AltSetting = 0;
    std::uint32_t count = 0;
    {
        std::lock_guard lock(list_.ListMutex);
        list_.Entries.push_back(std::move(entry));
        if (!list_.Active)
            list_.Active = list_.Entries.front().get();
        count = static_cast<std::uint32_t>(list_.Entries.size());
    }
    host_.postAttached(count);
    list_.AttachEvent.signal();
    return true;
}

void AdapterLink::deviceDetach(DeviceHandle device) {
    bool wasActive = false;
    std::uint32_t count = 0;
    {
        std::lock_guard lock(list_.ListMutex);
        auto it = list_.Entries.begin();
        while (it != list_.Entries.end() && (*it)->Handle != device)
            ++it;
        if (it == list_.Entries.end())
            return;
        wasActive = list_.Active == it->get();
        if (wasActive)
            list_.Active = nullptr;
        list_.Entries.erase(it);
        count = static_cast<std::uint32_t>(list_.Entries.size());
    }
    list_.DeviceFreeEvent.signal();
    if (wasActive)
        list_.DeviceFreeEvent.wait();
    host_.postDetached(wasActive, count);
}

void AdapterLink::deviceRefused(const UsbDeviceInfo& info, KitStatus status, bool noPermission) {
    // An adapter the system keeps from this user would otherwise stay out of the list unseen.
    if (!noPermission)
        return;
    host_.postLinkMessage(formatMessage(
        "The adapter %04x:%04x cannot be opened: error 0x%x (%s). Only root may open the adapters "
        "until the udev rule " UDEV_RULE_FILE " is in place (the package and cmake --install put "
        "it there): it gives them to the user logged in at the seat and to the members of the "
        "group plugdev. Add yourself to plugdev if no one logs in at a seat, and plug the adapter "
        "in again.",
        info.vendorId, info.productId, status, kit_.statusText(status).c_str()));
}

AdapterLink::Choice AdapterLink::chooseActive(int deviceNumber) {
    DeviceHandle handle = 0;
    std::uint32_t productId = 0;
    {
        std::lock_guard lock(list_.ListMutex);
        if (list_.Entries.empty())
            return Choice::NoDevices;
        list_.Active = nullptr;
        if (deviceNumber >= 1 && static_cast<std::size_t>(deviceNumber) <= list_.Entries.size())
            list_.Active = list_.Entries[static_cast<std::size_t>(deviceNumber) - 1].get();
        if (list_.Active) {
            handle = list_.Active->Handle;
            productId = list_.Active->ProductId;
        }
    }
    if (!handle) {
        list_.DeviceFreeEvent.signal();
        return Choice::NotFound;
    }
    activeDevice_ = handle;
    pipesFor(pipeTable_, productId, readPipe_, writePipe_);
    return Choice::Found;
}

void AdapterLink::activateHeadIfNone() {
    std::lock_guard lock(list_.ListMutex);
    if (!list_.Active && !list_.Entries.empty())
        list_.Active = list_.Entries.front().get();
}

std::uint32_t AdapterLink::deviceCount() {
    std::lock_guard lock(list_.ListMutex);
    return static_cast<std::uint32_t>(list_.Entries.size());
}

std::uint32_t AdapterLink::productIdAt(int deviceNumber) {
    std::lock_guard lock(list_.ListMutex);
    if (deviceNumber < 1 || static_cast<std::size_t>(deviceNumber) > list_.Entries.size())
        return 0;
    return list_.Entries[static_cast<std::size_t>(deviceNumber) - 1]->ProductId;
}

bool AdapterLink::deviceInfoOk() {
    if (activeDevice_ == 0) {
        lastError_ = LinkError::NoAdapter;
        host_.linkMessage("No Hardware connected");
        return false;
    }
    UsbDeviceInfo info;
    const KitStatus status = kit_.getDeviceInfo(activeDevice_, info);
    if (status != KitSuccess) {
        lastError_ = LinkError::DeviceInfo;
        host_.linkMessage(
            formatMessage("ReadWritePipesMenu: WDU_GetDeviceInfo() failed: error 0x%x (%s)", status,
                          kit_.statusText(status).c_str()));
        return false;
    }
    return true;
}

std::uint32_t AdapterLink::transferDone(KitStatus status, std::uint32_t moved) {
    if (status != KitSuccess) {
        lastError_ = LinkError::Transfer;
        host_.linkMessage(formatMessage("WDU_Transfer() failed: error 0x%x (%s)", status,
                                        kit_.statusText(status).c_str()));
    }
    kit_.putDeviceInfo(activeDevice_);
    return moved;
}

std::uint32_t AdapterLink::bulk(bool read, std::uint32_t length, std::uint8_t* buffer,
                                std::uint32_t wholeAt) {
    lastError_ = LinkError::None;
    if (pinned_ && activeDevice_ != pinned_) {
        lastError_ = LinkError::NoAdapter;
        return 0;
    }
    ++transfers_;
    std::uint32_t moved = 0;
    if (deviceInfoOk())
        moved = read ? readOnActive(length, buffer, wholeAt) : writeOnActive(length, buffer);
    --transfers_;
    return moved;
}

void AdapterLink::forgetAdaptersThatLeft() {
    // Handles are not used again.
    std::lock_guard lock(list_.ListMutex);
    std::erase_if(states_, [this](const AdapterState& state) {
        return std::none_of(list_.Entries.begin(), list_.Entries.end(),
                            [&state](const auto& entry) { return entry->Handle == state.device; });
    });
}

AdapterLink::AdapterState& AdapterLink::stateOf(DeviceHandle device) {
    forgetAdaptersThatLeft();
    for (AdapterState& state : states_)
        if (state.device == device)
            return state;
    AdapterState& state = states_.emplace_back();
    state.device = device;
    return state;
}

bool AdapterLink::isMarked(DeviceHandle device) const {
    return std::none_of(states_.begin(), states_.end(), [device](const AdapterState& state) {
        return state.device == device && !state.marked;
    });
}

void AdapterLink::replyCameShort() {
    if (activeDevice_ != 0)
        stateOf(activeDevice_).marked = true;
}

// Reads until one read ends with no byte by its time-out, FlushReads at the most, so that an
// adapter that keeps sending cannot hold the link. A zero-length packet ends a reply and brings
// nothing: the read after it waits as long again. A read that fails otherwise (a stall, an
// adapter gone, an I/O error) tells nothing of what is still to come: it ends the emptying.
AdapterLink::Emptied AdapterLink::emptyInEndpoint(std::uint32_t waitMs, KitStatus& failure,
                                                  bool came) {
    std::vector<std::uint8_t> discarded(FlushReadLength);
    for (int i = 0; i < FlushReads; ++i) {
        std::uint32_t moved = 0;
        const KitStatus status =
            kit_.transferBulk(activeDevice_, readPipe_, true, discarded.data(), FlushReadLength,
                              moved, came ? FlushTimeoutMs : waitMs);
        if (status != KitSuccess && !kit_.timedOut(status)) {
            failure = status;
            return Emptied::Failed;
        }
        came = came || moved > 0;
        if (status != KitSuccess && moved == 0)
            return came ? Emptied::Came : Emptied::Nothing;
    }
    return Emptied::Came;
}

std::uint32_t AdapterLink::wholePacketsOut(DeviceHandle device, std::uint32_t pipe,
                                           std::uint32_t moved, std::uint32_t length) const {
    const std::uint32_t packet = kit_.packetSize(device, pipe);
    return std::min(moved, length) / packet * packet;
}

std::uint32_t AdapterLink::confirmWaitMs(const AdapterState& state) const {
    const std::uint64_t waitMs = (state.unansweredBusUs + 999) / 1000 + ConfirmMarginMs;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(waitMs, TransferTimeoutMs));
}

// The adapter gathers a frame by the packet count in its byte 0 and takes a packet whole or not
// at all. When an OUT moved only the first packets of a frame, the adapter holds them and takes
// whatever comes next as the frame's rest: the rest goes before any other frame, and nothing
// else goes until the adapter has taken it. A count of bytes that is not whole packets counts
// the whole packets in it: a packet is acknowledged whole, and only acknowledged packets count.
bool AdapterLink::finishBegunFrame(AdapterState& state, KitStatus& status) {
    if (state.restOfFrame.empty())
        return true;
    std::uint32_t moved = 0;
    const auto length = static_cast<std::uint32_t>(state.restOfFrame.size());
    status = kit_.transferBulk(state.device, state.restPipe, false, state.restOfFrame.data(),
                               length, moved, TransferTimeoutMs);
    if (status == KitSuccess && moved == length) {
        state.restOfFrame.clear();
        return true;
    }
    const std::uint32_t taken = wholePacketsOut(state.device, state.restPipe, moved, length);
    state.restOfFrame.erase(state.restOfFrame.begin(),
                            state.restOfFrame.begin() + static_cast<std::ptrdiff_t>(taken));
    return false;
}

// Replies carry no sequence number: a read takes whatever the adapter sends first. The link is in
// step with an adapter only once an exchange with it was confirmed, and it brings a marked adapter
// in step before it sends a frame to it:
// - what its IN endpoint holds is thrown away unread;
// - 0xF0 goes out, and the reads after it take every reply the adapter sends until its answer:
//   the adapter runs its frames one at a time and in order, and answers each when it has run,
//   so every reply of a frame before 0xF0 comes before that answer. The answer is short (byte 0
//   the firmware revision, alone or with a 0) and ends its read with a short packet, so it is
//   told apart even when a reply of whole packets ran on into the same read;
// - the reads after it must bring nothing for as long as the adapter may still take to answer
//   the frames it may not have answered yet (their bus times and a margin): bytes in that time
//   show that what was taken for the answer was an earlier frame's reply. The one exception is
//   the 0 of an answer sent in two pieces, the revision alone first. Firmware that sends its
//   replies in pieces sends an earlier reply so too: a lone 0 right after a lone byte is that
//   byte's second piece, never an answer.
// A reply read after 0xF0 went, before its answer, was an earlier command's reply coming in
// place of this command's: the command fails and says so.
//
// The revision is learnt from the first answer confirmed, when anything answer-shaped is taken
// for the answer; from then on only an answer with that revision is. What was taken may have been
// an earlier reply all the same (one that came after the emptying, when the true answer is later
// than the confirming wait), or the reply of a frame that the link's 0xF0 completed (the adapter
// held the first packets of a frame of an earlier program). So the revision is a belief, never a
// lock: when replies come and none is an answer with it, or bytes come while an answer with it is
// confirmed, it is forgotten, and the next exchange takes any answer again.
AdapterLink::Step AdapterLink::stepIn(AdapterState& state, KitStatus& status) {
    if (emptyInEndpoint(FlushTimeoutMs, status) == Emptied::Failed)
        return Step::Failed;
    state.zeroLengthMayFollow = false;
    TAdapterFrame ask = Frame::command(Cmd::FirmwareRevision);
    const auto askLength = static_cast<std::uint32_t>(ask.size());
    std::uint32_t moved = 0;
    status = kit_.transferBulk(activeDevice_, writePipe_, false, ask.data(), askLength, moved,
                               TransferTimeoutMs);
    if (status != KitSuccess || moved != askLength)
        return Step::Failed;

    const bool known = state.revision >= 0;
    std::vector<std::uint8_t> read(FlushReadLength);
    const std::uint32_t packet = kit_.packetSize(activeDevice_, readPipe_);
    bool earlier = false;       // a reply came before the answer
    bool endedWhole = false;    // the last read ended on a whole packet
    bool lone = false;          // the last read brought one byte: a reply's first piece, perhaps
    std::uint32_t answered = 0; // the answer's length: 1 (the revision alone) or 2
    int revision = -1;
    for (int i = 0; i < FlushReads && answered == 0; ++i) {
        status = kit_.transferBulk(activeDevice_, readPipe_, true, read.data(), FlushReadLength,
                                   moved, i == 0 ? TransferTimeoutMs : confirmWaitMs(state));
        if (moved == 0) {
            // A zero-length packet after a read that ended on a whole packet ends that reply.
            // Anywhere else it is the adapter's answer with no data: the exchange fails as a
            // read that got no byte does.
            if (status == KitSuccess && std::exchange(endedWhole, false))
                continue;
            if (status != KitSuccess && earlier && known && kit_.timedOut(status))
                state.revision = -1; // replies came, none with the revision learnt
            return Step::Failed;
        }
        const std::uint32_t last = moved % packet;
        const std::uint8_t* end = read.data() + moved - last;
        // A lone 0 right after a lone byte is that byte's second piece, never an answer.
        const bool secondPiece = std::exchange(lone, moved == 1) && moved == 1 && read[0] == 0;
        if (secondPiece)
            lone = false;
        const bool answer = !secondPiece && status == KitSuccess &&
                            (last == 1 || (last == 2 && end[1] == 0)) &&
                            (!known || end[0] == state.revision);
        if (answer) {
            answered = last;
            revision = end[0];
        }
        endedWhole = last == 0;
        earlier = earlier || moved > answered;
        if (status != KitSuccess && !kit_.timedOut(status))
            return Step::Failed;
    }
    status = KitSuccess;
    if (answered == 0) {
        if (known)
            state.revision = -1;
        return Step::EarlierReply;
    }
    bool inPieces = false;
    switch (confirmAnswer(state, answered == 1, inPieces, status)) {
    case Emptied::Failed:
        return Step::Failed;
    case Emptied::Came:
        if (known)
            state.revision = -1;
        return Step::EarlierReply;
    case Emptied::Nothing:
        break;
    }
    state.marked = false;
    state.unansweredBusUs = 0;
    state.revision = revision;
    state.sendsPieces = state.sendsPieces || inPieces;
    return earlier ? Step::EarlierReply : Step::InStep;
}

// The reads after the answer find nothing for the confirming wait; after an answer of the
// revision alone, the first may bring its 0, the second piece of an answer the adapter sent in
// two, and the wait begins again.
AdapterLink::Emptied AdapterLink::confirmAnswer(const AdapterState& state, bool restMayCome,
                                                bool& inPieces, KitStatus& failure) {
    const std::uint32_t waitMs = confirmWaitMs(state);
    if (restMayCome) {
        std::vector<std::uint8_t> read(FlushReadLength);
        std::uint32_t moved = 0;
        const KitStatus status = kit_.transferBulk(activeDevice_, readPipe_, true, read.data(),
                                                   FlushReadLength, moved, waitMs);
        if (status != KitSuccess && !kit_.timedOut(status)) {
            failure = status;
            return Emptied::Failed;
        }
        if (status != KitSuccess && moved == 0)
            return Emptied::Nothing;
        inPieces = status == KitSuccess && moved == 1 && read[0] == 0;
        if (!inPieces && moved > 0)
            return emptyInEndpoint(waitMs, failure, true) == Emptied::Failed ? Emptied::Failed
                                                                             : Emptied::Came;
    }
    return emptyInEndpoint(waitMs, failure);
}

std::uint32_t AdapterLink::writeOnActive(std::uint32_t length, const std::uint8_t* buffer) {
    AdapterState& state = stateOf(activeDevice_);
    KitStatus status = KitSuccess;
    if (!finishBegunFrame(state, status)) {
        state.marked = true;
        if (status == KitSuccess)
            lastError_ = LinkError::Transfer;
        return transferDone(status, 0);
    }
    if (state.marked) {
        switch (stepIn(state, status)) {
        case Step::InStep:
            break;
        case Step::EarlierReply:
            lastError_ = LinkError::EarlierReply;
            host_.linkMessage(EarlierReplyMessage);
            return transferDone(KitSuccess, 0);
        case Step::Failed:
            if (status == KitSuccess)
                lastError_ = LinkError::Transfer;
            return transferDone(status, 0);
        }
    }
    std::uint32_t moved = 0;
    status = kit_.transferBulk(activeDevice_, writePipe_, false, const_cast<std::uint8_t*>(buffer),
                               length, moved, TransferTimeoutMs);
    const std::span<const std::uint8_t> frame(buffer, length);
    state.unansweredBusUs += state.clocks.busTimeUs(frame);
    if (status != KitSuccess || moved != length) {
        // The adapter may have taken the frame all the same, and answer it.
        state.marked = true;
        state.lastCommand = 0;
        state.clocks.unsure(frame);
        const std::uint32_t taken = wholePacketsOut(activeDevice_, writePipe_, moved, length);
        if (taken > 0 && taken < length) {
            state.restOfFrame.assign(buffer + taken, buffer + length);
            state.restPipe = writePipe_;
        }
        // A short OUT the kit reports as a success failed all the same.
        if (status == KitSuccess)
            lastError_ = LinkError::Transfer;
    } else {
        state.clocks.sent(frame);
        state.lastCommand = length > 1 ? buffer[1] : 0;
    }
    return transferDone(status, moved);
}

// A read while the adapter is marked (no frame of the link brought it in step before it) keeps
// its reply aside until the reads after it bring nothing for as long as the adapter may still
// take to answer: bytes in that time show that the reply read was an earlier frame's.
std::uint32_t AdapterLink::readOnActive(std::uint32_t length, std::uint8_t* buffer,
                                        std::uint32_t wholeAt) {
    AdapterState& state = stateOf(activeDevice_);
    const bool marked = state.marked;
    std::vector<std::uint8_t> aside(marked ? length : 0);
    std::uint8_t* target = marked ? aside.data() : buffer;
    std::uint32_t moved = 0;
    KitStatus status =
        kit_.transferBulk(activeDevice_, readPipe_, true, target, length, moved, TransferTimeoutMs);
    // A zero-length packet after a reply that filled whole packets ends that reply; this frame's
    // own comes after it.
    if (status == KitSuccess && moved == 0 && length > 0 &&
        std::exchange(state.zeroLengthMayFollow, false))
        status = kit_.transferBulk(activeDevice_, readPipe_, true, target, length, moved,
                                   TransferTimeoutMs);
    state.zeroLengthMayFollow = false;
    std::uint32_t lastRead = length;
    std::uint32_t lastMoved = moved;
    if (status == KitSuccess && state.sendsPieces)
        status = readRestOfPieces(target, length, wholeAt > 0 ? std::min(wholeAt, length) : length,
                                  moved, lastRead, lastMoved);
    if (status != KitSuccess || (moved == 0 && length > 0)) {
        // Bytes of a failed read are not taken: more than asked is another frame's reply, part
        // of one after a time-out may be. A read that got no byte lost its reply or has it still
        // to come.
        state.marked = true;
        std::fill_n(target, std::min(moved, length), std::uint8_t{0});
        if (status == KitSuccess)
            lastError_ = LinkError::Transfer;
        return transferDone(status, 0);
    }
    if (marked) {
        KitStatus failure = KitSuccess;
        switch (emptyInEndpoint(confirmWaitMs(state), failure)) {
        case Emptied::Failed:
            return transferDone(failure, 0);
        case Emptied::Came:
            lastError_ = LinkError::EarlierReply;
            host_.linkMessage(EarlierReplyMessage);
            return transferDone(KitSuccess, 0);
        case Emptied::Nothing:
            state.marked = false;
            std::copy_n(aside.begin(), moved, buffer);
            break;
        }
    } else {
        const std::uint32_t packet = kit_.packetSize(activeDevice_, readPipe_);
        state.zeroLengthMayFollow = lastMoved == lastRead && lastRead % packet == 0;
    }
    state.unansweredBusUs = 0;
    state.clocks.answered(state.lastCommand, std::span(buffer, moved));
    return transferDone(status, moved);
}

// Each piece ends its read with a short packet, or a zero-length one after whole packets. The
// pieces of a reply come one after the other once its frame has run: what is still to come of it
// comes within the adapter's own time. Nothing else can come meanwhile, since the adapter was in
// step before this reply's frame went (or the confirmation after this read tells).
KitStatus AdapterLink::readRestOfPieces(std::uint8_t* buffer, std::uint32_t length,
                                        std::uint32_t whole, std::uint32_t& moved,
                                        std::uint32_t& lastRead, std::uint32_t& lastMoved) {
    for (int i = 0; i < FlushReads && moved > 0 && moved < whole; ++i) {
        std::uint32_t got = 0;
        const KitStatus status = kit_.transferBulk(activeDevice_, readPipe_, true, buffer + moved,
                                                   length - moved, got, ConfirmMarginMs);
        if (status != KitSuccess)
            return got == 0 && kit_.timedOut(status) ? KitSuccess : status;
        lastRead = length - moved;
        lastMoved = got;
        moved += got;
    }
    return KitSuccess;
}

std::uint32_t AdapterLink::BulkWrite(std::uint32_t length, const std::uint8_t* buffer) {
    // The kit takes a mutable buffer for both directions; an OUT transfer only reads it.
    return bulk(false, length, const_cast<std::uint8_t*>(buffer));
}

std::uint32_t AdapterLink::BulkRead(std::uint32_t length, std::uint8_t* buffer,
                                    std::uint32_t wholeAt) {
    return bulk(true, length, buffer, wholeAt);
}

std::uint32_t AdapterLink::ReadSerialDescriptor(std::uint8_t* buffer) {
    lastError_ = LinkError::None;
    if (!deviceInfoOk())
        return 0;
    std::uint32_t moved = 0;
    const KitStatus status = kit_.transferDefaultPipe(activeDevice_, true, buffer, 10, moved,
                                                      SerialSetup, SerialTimeoutMs);
    return transferDone(status, moved);
}
