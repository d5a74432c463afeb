#pragma once
// The bus transfers of a device window: frames to the chip at the window's current address, a
// reply read only when the frame went out whole, the window's substitute status (255 or 170)
// when it did not or no reply came, and the status handed to the window's status sink (the
// frame window's status bar).
// A write is answered by its status byte alone; a read by its status and its data bytes, and
// says whether every data byte came (see writeTransaction and readTransaction in
// link/Transaction.h): a read's result stands for its status, and `complete` tells a window
// whose rule applies the data of a whole reply whatever its status that it may.
//
// The address comes from the window each time (its list, its label or a variable). When it
// cannot be converted the conversion error has been shown; nothing is sent and the substitute
// status is returned, unshown, so that the caller's operation stops; addressRefused() tells the
// caller so, and a handler then ends there: no further transfer, no status, no Auto Write switched
// off (failedOnBus).

#include "link/StatusTexts.h"
#include "link/Transaction.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class AdapterLink;

class RegisterIo {
public:
    using Address = std::function<std::optional<std::uint8_t>()>; // the 8-bit write address
    using StatusSink = std::function<void(TAdapterStatus)>;
    enum class Show { Yes, No };

    RegisterIo(AdapterLink& link, StatusSink sink, Address address);

    // The writes read the adapter's answer asking `asked` bytes, the length the window reads
    // (writeTransaction): 2 unless the window reads the answer to that write as one byte.

    // 01 00 00 N AW reg data... (N counts reg and data).
    TAdapterStatus write(std::uint8_t reg, std::span<const std::uint8_t> data,
                         TAdapterStatus substitute, Show show = Show::Yes,
                         std::size_t asked = WriteAnswerAsked);
    // 01 00 00 N AW data... (no register).
    TAdapterStatus writeRaw(std::span<const std::uint8_t> data, TAdapterStatus substitute,
                            Show show = Show::Yes, std::size_t asked = WriteAnswerAsked);
    // Any write frame (one to another address than the window's, such as a general call).
    TAdapterStatus writeFrame(std::span<const std::uint8_t> frame, TAdapterStatus substitute,
                              Show show = Show::Yes, std::size_t asked = WriteAnswerAsked);

    // 01 40 00 01 00 n AW AR reg; `reply` gets [status, n values], the values 0 unless every
    // one came.
    ReadResult read(std::uint8_t reg, int count, std::vector<std::uint8_t>& reply,
                    TAdapterStatus substitute, Show show = Show::Yes);
    // 01 20 00 n AR (no register); `reply` as above.
    ReadResult readRaw(int count, std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                       Show show = Show::Yes);
    // Any read frame of `dataBytes` data bytes; `reply` as above.
    ReadResult readFrame(std::span<const std::uint8_t> frame, std::size_t dataBytes,
                         std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                         Show show = Show::Yes);

    // The status in the status bar.
    void show(TAdapterStatus status) const;

    // Whether the last transfer was not tried because the window's address did not convert.
    bool addressRefused() const { return addressRefused_; }
    // Whether `status`, the result of the last transfer, is a failure of a frame that was tried
    // (a refused address is none: nothing went to the chip).
    bool failedOnBus(TAdapterStatus status) const {
        return status != Status::Success && !addressRefused_;
    }

    // One button's transfers that go on after a failure (reads applied each on its own success):
    // while an Operation lives, the first failure shown is noted, and as it ends that failure is
    // shown again, so that a later transfer's success never covers it.
    class Operation {
    public:
        explicit Operation(RegisterIo& io) : io_(io), outer_(io.operation_) {
            io.operation_ = this;
        }
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        friend class RegisterIo;
        RegisterIo& io_;
        Operation* outer_;
        std::optional<TAdapterStatus> failure_;
    };

private:
    TAdapterStatus shown(TAdapterStatus status, Show show) const;
    // The window's address now; records whether it was refused.
    std::optional<std::uint8_t> address();

    AdapterLink* link_;
    StatusSink sink_;
    Address address_;
    bool addressRefused_ = false;
    Operation* operation_ = nullptr;
};
