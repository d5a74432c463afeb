#pragma once
// The adapter link: registration with the USB kit, the list of attached adapters, the active
// adapter with its pipes, and the transfers every bus transaction goes through.

#include "link/BusTime.h"
#include "link/UsbKit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

// What the link needs of the window that owns it.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    // GUI thread: a modal message box with `text`.
    virtual void linkMessage(const std::string& text) = 0;
    // Kit thread: an adapter joined the list; the window work must run on the GUI thread.
    virtual void postAttached(std::uint32_t deviceCount) = 0;
    // Kit thread: an adapter left the list.
    virtual void postDetached(bool wasActive, std::uint32_t deviceCount) = 0;
    // Kit thread: a message box to be shown on the GUI thread.
    virtual void postLinkMessage(const std::string& text) = 0;
};

// Why the last transfer of the link failed, for callers and tests that need more than a count.
enum class LinkError {
    None,
    NoAdapter,    // no active adapter
    DeviceInfo,   // the kit did not know the active adapter
    Transfer,     // the kit reported a failed transfer
    FrameRefused, // a routine refused its arguments before sending anything
    EarlierReply, // the reply read belonged to an earlier frame: it was not taken
};

struct TAdapterEntry {
    DeviceHandle Handle = 0;
    std::uint32_t VendorId = 0;
    std::uint32_t ProductId = 0;
    std::uint32_t InterfaceNumber = 0;
    std::uint32_t AltSetting = 0;
};

// The attached adapters in attach order, shared between the GUI thread and the kit's threads.
struct TAdapterList {
    KitEvent AttachEvent;
    std::mutex ListMutex;
    std::vector<std::unique_ptr<TAdapterEntry>> Entries; // guarded by ListMutex
    TAdapterEntry* Active = nullptr;                     // guarded by ListMutex
    KitEvent DeviceFreeEvent;
};

// Bulk pipes of the adapters whose product id lies in [first, last].
struct PipeRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t readPipe = 0;
    std::uint32_t writePipe = 0;
};
// The I2C program's pipes (its second range reaches 0x2009) and the SPI program's (to 0x2005).
std::span<const PipeRange> i2cPipeTable();
std::span<const PipeRange> spiPipeTable();

class AdapterLink {
public:
    // The kit's time-out status of an event wait.
    static constexpr KitStatus WaitTimeout = 0x20000015;

    static constexpr std::uint32_t TransferTimeoutMs = 4000;
    // The link is in step with an adapter only once an exchange with it has been confirmed: from
    // the first exchange after it appears (it outlives the program, and a reply or packets left by
    // an earlier one may be in it), and again after any failed transfer. Until then the adapter is
    // marked (see isMarked), and before the next frame to it the link brings it in step:
    // - its IN endpoint is emptied: reads of FlushReadLength bytes with a time-out of
    //   FlushTimeoutMs each, until one brings nothing, at most FlushReads of them;
    // - the link sends a frame of its own whose answer is short and known (0xF0: byte 0 the
    //   firmware revision, learnt when an exchange is confirmed, alone or with a 0) and reads
    //   every reply before it, at most FlushReads reads, the first waiting TransferTimeoutMs and
    //   the others the confirming wait below;
    // - that answer is confirmed by reads as above, the first of which waits the bus time of
    //   every frame the adapter may not have answered yet, at the adapter's clock, and
    //   ConfirmMarginMs more for the adapter's own time (4 s at most).
    static constexpr std::uint32_t FlushTimeoutMs = 50;
    static constexpr std::uint32_t ConfirmMarginMs = 50;
    static constexpr int FlushReads = 16;
    static constexpr std::uint32_t FlushReadLength = 4096;
    // The message of a command in whose place a reply of an earlier frame came.
    static constexpr const char* EarlierReplyMessage =
        "The adapter's reply belonged to an earlier command; this command was not completed.";
    static constexpr std::uint32_t SerialTimeoutMs = 10000;
    static constexpr std::array<std::uint8_t, 8> SerialSetup{0x80, 0x06, 0x03, 0x03,
                                                             0x09, 0x04, 0x0A, 0x00};

    // The three adapters the programs register for.
    static const std::vector<UsbMatch>& matchTable();
    // Bulk IN and OUT pipes for a product id; false (pipes untouched) for an unknown one.
    static bool pipesFor(std::uint32_t productId, std::uint32_t& readPipe,
                         std::uint32_t& writePipe);
    static bool pipesFor(std::span<const PipeRange> table, std::uint32_t productId,
                         std::uint32_t& readPipe, std::uint32_t& writePipe);
    // The table chooseActive takes its pipes from (the I2C program's unless set).
    void setPipeTable(std::span<const PipeRange> table) { pipeTable_ = table; }

    // Waits at most `timeoutMs` for an attach: KitSuccess when one came (or had come since the
    // last wait), WaitTimeout when none did.
    KitStatus waitForAttach(std::uint32_t timeoutMs);

    AdapterLink(UsbKit& kit, LinkHost& host);
    ~AdapterLink();
    AdapterLink(const AdapterLink&) = delete;
    AdapterLink& operator=(const AdapterLink&) = delete;

    // Registers with the kit. After a failure (its message shown) the program goes on without
    // adapters and false is returned. Adapters present already are in the list on return.
    bool Initialize();
    // Sends the rest of every frame an adapter still present began to take, so that no frame of
    // this program is left for the next one's bytes to complete; then unregisters, after which no
    // callback runs. Safe to call twice.
    void Stop();
    bool isRegistered() const { return registered_; }

    // One bulk OUT / IN transfer with the active adapter; the bytes moved, 0 on failure.
    std::uint32_t BulkWrite(std::uint32_t length, const std::uint8_t* buffer);
    // An adapter seen sending its answer to the link's 0xF0 in pieces sends what it has, so any
    // reply of it may come in pieces, each ending its read: a reply that came short of `length`
    // is read on for its rest, until it is whole or nothing comes within the confirming wait
    // (ConfirmMarginMs: its frame has run). A reply is whole at `length` bytes, or at `wholeAt`
    // when the caller knows it whole sooner (a write's answer is its one status byte).
    std::uint32_t BulkRead(std::uint32_t length, std::uint8_t* buffer, std::uint32_t wholeAt = 0);
    // The first 10 bytes of the serial-number string descriptor of the active adapter.
    std::uint32_t ReadSerialDescriptor(std::uint8_t* buffer);

    enum class Choice { NoDevices, Found, NotFound };
    // Makes the n-th adapter (1-based, list order) active and takes its pipes.
    Choice chooseActive(int deviceNumber);
    // Makes the first adapter active when none is.
    void activateHeadIfNone();
    std::uint32_t deviceCount();
    // Product id of the n-th adapter (1-based), 0 when there is none.
    std::uint32_t productIdAt(int deviceNumber);

    DeviceHandle activeDevice() const { return activeDevice_; }
    // True while a transfer runs (its message box included).
    bool transferring() const { return transfers_ > 0; }

    // Repeated work stays on the adapter it started on: while a Pin holds, a transfer reaches
    // only that adapter; with another one active (or none) it is refused before anything is
    // sent, without a message (LinkError::NoAdapter, 0 bytes moved).
    class Pin {
    public:
        Pin(AdapterLink& link, DeviceHandle device)
            : link_(link), before_(std::exchange(link.pinned_, device)) {}
        ~Pin() { link_.pinned_ = before_; }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        AdapterLink& link_;
        DeviceHandle before_;
    };
    void clearActiveDevice() { activeDevice_ = 0; }
    std::uint32_t readPipe() const { return readPipe_; }
    std::uint32_t writePipe() const { return writePipe_; }
    LinkError lastError() const { return lastError_; }
    // Whether the adapter is marked: no exchange with it was confirmed since it appeared or since
    // a transfer with it failed.
    bool isMarked(DeviceHandle device) const;
    // The reply just read lacks bytes its caller uses although the adapter said it succeeded:
    // firmware that sends what it has may send the rest later, so the active adapter is marked.
    void replyCameShort();
    void setLastError(LinkError error) { lastError_ = error; }
    LinkHost& host() { return host_; }
    TAdapterList& list() { return list_; }

private:
    bool deviceAttach(DeviceHandle device, const UsbDeviceInfo& info);
    void deviceDetach(DeviceHandle device);
    void deviceRefused(const UsbDeviceInfo& info, KitStatus status, bool noPermission);
    // What the link keeps of each adapter it moved bytes with.
    struct AdapterState {
        DeviceHandle device = 0;
        // No exchange with the adapter was confirmed since it appeared or since a transfer with it
        // failed: a reply of an earlier frame may still come, of this program or of one before it.
        bool marked = true;
        BusClocks clocks;
        std::uint8_t lastCommand = 0; // of the last frame sent whole
        // The bus time of the frames sent since a reply was last taken: frames the adapter may
        // still hold in its USB controller or be running, one after the other.
        std::uint64_t unansweredBusUs = 0;
        // The rest of a frame of which the adapter took only the first packets: it completes
        // that frame with the next bytes it takes. It goes to `restPipe`.
        std::vector<std::uint8_t> restOfFrame;
        std::uint32_t restPipe = 0;
        // The last reply taken filled its read with whole packets: the adapter may end it with
        // a zero-length packet still to come.
        bool zeroLengthMayFollow = false;
        // Byte 0 of the adapter's answer to 0xF0 (its firmware revision), learnt when the link
        // got in step with it; -1 until then, and again once what came did not fit it.
        int revision = -1;
        // It sent that answer in two pieces at a confirmed exchange: its replies may come in
        // pieces (see BulkRead).
        bool sendsPieces = false;
    };
    AdapterState& stateOf(DeviceHandle device);
    // Drops the state of every adapter no longer in the list.
    void forgetAdaptersThatLeft();
    std::uint32_t bulk(bool read, std::uint32_t length, std::uint8_t* buffer,
                       std::uint32_t wholeAt = 0);
    std::uint32_t writeOnActive(std::uint32_t length, const std::uint8_t* buffer);
    std::uint32_t readOnActive(std::uint32_t length, std::uint8_t* buffer, std::uint32_t wholeAt);
    // Reads the rest of a reply that came in pieces into `buffer` after the `moved` bytes that
    // came, until it has `whole` bytes or nothing comes; `lastRead` and `lastMoved` become what
    // the last of these reads asked and moved. Returns the status of a read that failed.
    KitStatus readRestOfPieces(std::uint8_t* buffer, std::uint32_t length, std::uint32_t whole,
                               std::uint32_t& moved, std::uint32_t& lastRead,
                               std::uint32_t& lastMoved);
    // What reads of the IN endpoint found until one brought nothing.
    enum class Emptied { Nothing, Came, Failed };
    // Reads and throws away what the IN endpoint holds; the reads wait `waitMs` each until bytes
    // come (or from the first, when `came`: bytes came before), then FlushTimeoutMs; `failure`
    // receives the status of a read that failed otherwise than by its time-out.
    Emptied emptyInEndpoint(std::uint32_t waitMs, KitStatus& failure, bool came = false);
    // The bytes of an OUT of `length` on `pipe` that moved `moved` that the adapter took: whole
    // packets.
    std::uint32_t wholePacketsOut(DeviceHandle device, std::uint32_t pipe, std::uint32_t moved,
                                  std::uint32_t length) const;
    // Sends the rest of a frame the adapter began to take; false while some of it is still to go.
    bool finishBegunFrame(AdapterState& state, KitStatus& status);
    // How bringing a marked adapter in step ended: in step; a reply of an earlier frame came
    // after the link's own frame went (the command fails; the adapter may be in step now); or a
    // transfer failed (`status` its kit status).
    enum class Step { InStep, EarlierReply, Failed };
    Step stepIn(AdapterState& state, KitStatus& status);
    // Confirms the answer to the link's 0xF0 (see stepIn); `restMayCome` after the revision alone,
    // and `inPieces` becomes whether that rest came.
    Emptied confirmAnswer(const AdapterState& state, bool restMayCome, bool& inPieces,
                          KitStatus& failure);
    // The wait that confirms a reply: the bus time of the frames not answered yet and the margin.
    std::uint32_t confirmWaitMs(const AdapterState& state) const;
    bool deviceInfoOk();
    // Reports a failed transfer and gives the device information back; returns `moved`.
    std::uint32_t transferDone(KitStatus status, std::uint32_t moved);

    UsbKit& kit_;
    LinkHost& host_;
    TAdapterList list_;
    bool registered_ = false;
    // GUI thread only.
    DeviceHandle activeDevice_ = 0;
    DeviceHandle pinned_ = 0; // 0: none
    int transfers_ = 0;
    std::uint32_t readPipe_ = 0;
    std::uint32_t writePipe_ = 0;
    LinkError lastError_ = LinkError::None;
    std::vector<AdapterState> states_; // of adapters in the list
    std::span<const PipeRange> pipeTable_ = i2cPipeTable();
};

// printf-style formatting for the link's messages ("%x" in lower case, "%s" the kit's text).
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
