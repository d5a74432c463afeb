#include "devices/RegisterIo.h"

#include "link/Frames.h"
#include "link/Transaction.h"

RegisterIo::RegisterIo(AdapterLink& link, StatusSink sink, Address address)
    : link_(&link), sink_(std::move(sink)), address_(std::move(address)) {}

TAdapterStatus RegisterIo::write(std::uint8_t reg, std::span<const std::uint8_t> data,
                                 TAdapterStatus substitute, Show show) {
    std::vector<std::uint8_t> bytes{reg};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return writeRaw(bytes, substitute, show);
}

TAdapterStatus RegisterIo::writeRaw(std::span<const std::uint8_t> data, TAdapterStatus substitute,
                                    Show show) {
    const auto address = address_();
    if (!address)
        return substitute;
    // A write is answered by its status byte alone.
    std::vector<std::uint8_t> reply;
    return transfer(Frame::i2cWrite(writeAddress(*address), data), 1, reply, substitute, show);
}

TAdapterStatus RegisterIo::read(std::uint8_t reg, int count, std::vector<std::uint8_t>& reply,
                                TAdapterStatus substitute, Show show) {
    const auto address = address_();
    if (!address)
        return substitute;
    const std::uint8_t sub[] = {reg};
    return transfer(Frame::i2cWriteRead(writeAddress(*address), readAddress(*address), sub,
                                        static_cast<std::uint16_t>(count)),
                    static_cast<std::size_t>(count) + 1, reply, substitute, show);
}

TAdapterStatus RegisterIo::readRaw(int count, std::vector<std::uint8_t>& reply,
                                   TAdapterStatus substitute, Show show) {
    const auto address = address_();
    if (!address)
        return substitute;
    return transfer(Frame::i2cRead(readAddress(*address), static_cast<std::uint16_t>(count)),
                    static_cast<std::size_t>(count) + 1, reply, substitute, show);
}

TAdapterStatus RegisterIo::transfer(std::span<const std::uint8_t> frame, std::size_t replyLength,
                                    std::vector<std::uint8_t>& reply, TAdapterStatus substitute,
                                    Show show) {
    const TAdapterStatus status = transact(*link_, frame, replyLength, reply, substitute);
    if (show == Show::Yes)
        this->show(status);
    return status;
}

void RegisterIo::show(TAdapterStatus status) const {
    if (sink_)
        sink_(status);
}
