#pragma once
// The bus transfers of a device window: frames to the chip at the window's current address, a
// reply read only when the frame went out whole, the window's substitute status (255 or 170)
// when it did not or no reply came, and the status handed to the window's status sink (the
// frame window's status bar).
// A reply shorter than asked is a failure: see transact() in link/Transaction.h.
//
// The address comes from the window each time (its list, its label or a variable). When it
// cannot be converted the conversion error has been shown; nothing is sent and the substitute
// status is returned, unshown, so that the caller's operation stops.

#include "link/StatusTexts.h"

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

    // 01 00 00 N AW reg data... (N counts reg and data); the reply is the status byte.
    TAdapterStatus write(std::uint8_t reg, std::span<const std::uint8_t> data,
                         TAdapterStatus substitute, Show show = Show::Yes);
    // 01 00 00 N AW data... (no register); the reply is the status byte.
    TAdapterStatus writeRaw(std::span<const std::uint8_t> data, TAdapterStatus substitute,
                            Show show = Show::Yes);
    // 01 40 00 01 00 n AW AR reg; `reply` gets [status, n values]; the values count only when
    // the status is 0.
    TAdapterStatus read(std::uint8_t reg, int count, std::vector<std::uint8_t>& reply,
                        TAdapterStatus substitute, Show show = Show::Yes);
    // 01 20 00 n AR (no register); `reply` as above.
    TAdapterStatus readRaw(int count, std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                           Show show = Show::Yes);
    // Any frame with the same rules.
    TAdapterStatus transfer(std::span<const std::uint8_t> frame, std::size_t replyLength,
                            std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                            Show show = Show::Yes);

    // The status in the status bar.
    void show(TAdapterStatus status) const;

private:
    AdapterLink* link_;
    StatusSink sink_;
    Address address_;
};
