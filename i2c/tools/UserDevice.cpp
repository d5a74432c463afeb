/*
 * Moves the registers 0 to maxRegister_ of one user-defined I²C device through a RegisterIo at a
 * given address, as single reads and writes, block transfers, or byte-by-byte runs. rebuild makes
 * two RegisterDevice over the same register rows: each_ sends a frame per register, and block_
 * groups the registers into runs. rebuild must run again whenever maxRegister_ changes. The status
 * callback given to io_ records the latest non-success in failure_ before passing every status on,
 * and finishRun uses that record so a byte run that ends on a success still reports an earlier
 * failure.
 */
#include "tools/UserDevice.h"

#include "link/Frames.h"

#include <algorithm>

namespace kelmora {

UserDevice::UserDevice(AdapterLink& link, RegisterIo::StatusSink sink, RegisterIo::Address address)
    : sink_(std::move(sink)), address_(address), io_(
                                                     link,
                                                     [this](TAdapterStatus status) {
                                                         // Every status that is not Success overwrites
                                                         // failure_, so it holds the latest failure. The sink
                                                         // is called only when one was given.
                                                         if (status != Status::Success)
                                                             failure_ = status;
                                                         if (sink_)
                                                             sink_(status);
                                                     },
                                                     std::move(address)) {
    rebuild();
}

void UserDevice::setMaxRegister(int maxRegister) {
    // For example, 300 becomes 255 and -1 becomes 0. The register maps are rebuilt for the new
    // count.
    maxRegister_ = std::clamp(maxRegister, 0, Registers - 1);
    rebuild();
}

void UserDevice::rebuild() {
    rows_.clear();
    // Rows cover 0 to maxRegister_ inclusive, so a maxRegister_ of 15 gives 16 rows, each named by
    // nothing and addressed by its index.
    for (int i = 0; i <= maxRegister_; ++i)
        rows_.push_back({.name = {}, .address = static_cast<std::uint8_t>(i)});
    const ChainRule bytewise{ChainStop::AtLinkFailure, Status::HardwareNotDetected};
    each_ = std::make_unique<RegisterDevice>(
        io_, RegisterMap{.registers = rows_,
                         .blocks = RegisterMap::Blocks::EachRegister,
                         .rule = bytewise});
    block_ = std::make_unique<RegisterDevice>(
        io_, RegisterMap{.registers = rows_, .blocks = RegisterMap::Blocks::Runs});
}

TAdapterStatus UserDevice::writeOne(std::uint8_t reg, std::uint8_t value,
                                    TAdapterStatus substitute) {
    const std::uint8_t data[] = {value};
    return io_.write(reg, data, substitute);
}

TAdapterStatus UserDevice::readOne(std::uint8_t reg, std::optional<std::uint8_t>& value) {
    std::vector<std::uint8_t> reply;
    // value is reset first, so after a short or lost reply it stays empty. reply[0] is the status
    // byte and reply[1] the register's value.
    const ReadResult result = io_.read(reg, 1, reply, Status::HardwareNotDetected);
    value.reset();
    if (result.complete)
        value = reply[1];
    return result.status;
}

TAdapterStatus UserDevice::readAll(std::vector<std::uint8_t>& values) {
    values.clear();
    // With no address, nothing is sent and HardwareNotDetected is returned. values was already
    // cleared, so it stays empty on any failure.
    const auto address = address_();
    if (!address)
        return Status::HardwareNotDetected;
    const std::uint8_t sub[] = {0x00};
    // For example, a maxRegister_ of 255 asks for 256 bytes, which still fits the 16-bit count.
    const auto count = static_cast<std::uint16_t>(maxRegister_ + 1);
    TAdapterFrame frame =
        Frame::i2cWriteRead(writeAddress(*address), readAddress(*address), sub, count);
    frame.push_back(0x00); // the pad byte after the sub-address, which the adapter passes over
    std::vector<std::uint8_t> reply;
    const ReadResult result = io_.readFrame(frame, count, reply, Status::HardwareNotDetected);
    if (result.complete)
        values.assign(reply.begin() + 1, reply.end());
    return result.status;
}

TAdapterStatus UserDevice::writeAll(std::span<const std::uint8_t> values) {
    // Registers past the end of values, or past maxRegister_, keep the value block_ already held.
    for (int i = 0; i <= maxRegister_ && i < int(values.size()); ++i)
        block_->setValue(static_cast<std::uint8_t>(i), values[i]);
    return block_->writeAll();
}

TAdapterStatus UserDevice::finishRun(TAdapterStatus last) {
    // Only a final Success is replaced by the recorded failure, which is shown again so the run's
    // last report is that failure.
    if (last == Status::Success && failure_) {
        last = *failure_;
        io_.show(last);
    }
    return last;
}

TAdapterStatus
UserDevice::readEach(const std::function<void(int reg, std::uint8_t value)>& onValue) {
    // failure_ is reset so that only this run's failures count.
    failure_.reset();
    TAdapterStatus last = Status::Success;
    for (int reg = 0; reg <= maxRegister_; ++reg) {
        std::vector<std::uint8_t> reply;
        const ReadResult result =
            io_.read(static_cast<std::uint8_t>(reg), 1, reply, Status::HardwareNotDetected);
        last = result.status;
        // The run stops only when a frame did not go out; a register whose reply was short is
        // skipped and the run goes on.
        if (!result.sent)
            break;
        // A short or lost reply leaves the register as it was; the run goes on.
        if (result.complete)
            onValue(reg, reply[1]);
    }
    return finishRun(last);
}

TAdapterStatus UserDevice::writeEach(std::span<const std::uint8_t> values) {
    // failure_ is reset first. The values are then set on each_, whose writeAll sends one frame
    // per register under the bytewise rule.
    failure_.reset();
    for (int i = 0; i <= maxRegister_ && i < int(values.size()); ++i)
        each_->setValue(static_cast<std::uint8_t>(i), values[i]);
    return finishRun(each_->writeAll());
}

} // namespace kelmora
