#include "link/Transaction.h"

bool sendFrame(AdapterLink& link, std::span<const std::uint8_t> frame) {
    const auto length = static_cast<std::uint32_t>(frame.size());
    return link.BulkWrite(length, frame.data()) == length;
}

TAdapterStatus transact(AdapterLink& link, std::span<const std::uint8_t> frame,
                        std::size_t replyLength, std::vector<std::uint8_t>& reply,
                        TAdapterStatus substitute, std::size_t minimumReply) {
    if (minimumReply == 0)
        minimumReply = replyLength;
    reply.assign(replyLength > 0 ? replyLength : 1, 0);
    TAdapterStatus status = substitute;
    if (sendFrame(link, frame)) {
        const std::uint32_t got =
            link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data());
        if (got > 0)
            status = reply[0] != Status::Success || got >= minimumReply ? reply[0] : substitute;
    }
    reply[0] = status;
    return status;
}

std::uint32_t query(AdapterLink& link, std::span<const std::uint8_t> frame, std::size_t replyLength,
                    std::vector<std::uint8_t>& reply) {
    reply.assign(replyLength, 0);
    if (!sendFrame(link, frame))
        return 0;
    return link.BulkRead(static_cast<std::uint32_t>(replyLength), reply.data());
}
