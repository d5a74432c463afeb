/*
 * Builds I2C frames for a window's chip and hands their status to the window's sink. Every
 * register or raw transfer first asks the window for its address through address(), which records
 * a refusal. By contrast, writeFrame and readFrame send any frame as given and clear that record.
 * Statuses pass through shown, and show also notes the first failure in the innermost live
 * Operation, which shows it again as it ends.
 */
#include "devices/RegisterIo.h"

#include "link/Frames.h"

RegisterIo::RegisterIo(AdapterLink& link, StatusSink sink, Address address)
    : link_(&link), sink_(std::move(sink)), address_(std::move(address)) {}

TAdapterStatus RegisterIo::write(std::uint8_t reg, std::span<const std::uint8_t> data,
                                 TAdapterStatus substitute, Show show, std::size_t asked) {
    std::vector<std::uint8_t> bytes{reg};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return writeRaw(bytes, substitute, show, asked);
}

TAdapterStatus RegisterIo::writeRaw(std::span<const std::uint8_t> data, TAdapterStatus substitute,
                                    Show show, std::size_t asked) {
    const auto address = this->address();
    if (!address)
        return substitute;
    return writeFrame(Frame::i2cWrite(writeAddress(*address), data), substitute, show, asked);
}

std::optional<std::uint8_t> RegisterIo::address() {
    const auto address = address_();
    // Set on every call, so addressRefused() describes only the latest transfer.
    addressRefused_ = !address;
    return address;
}

TAdapterStatus RegisterIo::writeFrame(std::span<const std::uint8_t> frame,
                                      TAdapterStatus substitute, Show show, std::size_t asked) {
    // The frame needs no window address, so no refusal stands.
    addressRefused_ = false;
    return shown(writeTransaction(*link_, frame, substitute, asked), show);
}

ReadResult RegisterIo::read(std::uint8_t reg, int count, std::vector<std::uint8_t>& reply,
                            TAdapterStatus substitute, Show show) {
    const auto address = this->address();
    if (!address)
        return {substitute, false, false};
    // The register is the one byte written before the read.
    const std::uint8_t sub[] = {reg};
    return readFrame(Frame::i2cWriteRead(writeAddress(*address), readAddress(*address), sub,
                                         static_cast<std::uint16_t>(count)),
                     static_cast<std::size_t>(count), reply, substitute, show);
}

ReadResult RegisterIo::readRaw(int count, std::vector<std::uint8_t>& reply,
                               TAdapterStatus substitute, Show show) {
    const auto address = this->address();
    if (!address)
        return {substitute, false, false};
    return readFrame(Frame::i2cRead(readAddress(*address), static_cast<std::uint16_t>(count)),
                     static_cast<std::size_t>(count), reply, substitute, show);
}

ReadResult RegisterIo::readFrame(std::span<const std::uint8_t> frame, std::size_t dataBytes,
                                 std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                                 Show show) {
    addressRefused_ = false;
    const ReadResult result = readTransaction(*link_, frame, dataBytes, reply, substitute);
    shown(result.status, show);
    return result;
}

TAdapterStatus RegisterIo::shown(TAdapterStatus status, Show show) const {
    if (show == Show::Yes)
        this->show(status);
    return status;
}

void RegisterIo::show(TAdapterStatus status) const {
    // Only the first failure is kept; later failures and successes leave it.
    if (operation_ && status != Status::Success && !operation_->failure_)
        operation_->failure_ = status;
    if (sink_)
        sink_(status);
}

RegisterIo::Operation::~Operation() {
    // The outer operation is restored before showing, so show also notes this failure in the outer
    // one when it has none yet.
    io_.operation_ = outer_;
    if (failure_)
        io_.show(*failure_);
}
