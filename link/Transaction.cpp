/*
 * Runs one command exchange over an AdapterLink in four shapes: a status-only write, a
 * status-plus-data read, a status-free query with a minimum useful length, and a raw query. Each
 * one sends with sendFrame first and reads nothing after a partial send. Reply buffers are sized
 * and zeroed before the read.
 */
#include "link/Transaction.h"

#include <algorithm>

bool sendFrame(AdapterLink& link, std::span<const std::uint8_t> frame) {
    const auto length = static_cast<std::uint32_t>(frame.size());
    // A short write counts as a failure, just like an error.
    return link.BulkWrite(length, frame.data()) == length;
}

TAdapterStatus writeTransaction(AdapterLink& link, std::span<const std::uint8_t> frame,
                                TAdapterStatus substitute, std::size_t asked) {
    if (!sendFrame(link, frame))
        return substitute;
    // Its first byte is the status, and the whole answer.
    std::vector<std::uint8_t> answer(std::max<std::size_t>(asked, 1), 0);
    // max(asked, 1) keeps answer[0] in range when asked is 0. Any count above zero means the
    // status byte came.
    return link.BulkRead(static_cast<std::uint32_t>(answer.size()), answer.data(), 1) > 0
               ? answer[0]
               : substitute;
}

ReadResult readTransaction(AdapterLink& link, std::span<const std::uint8_t> frame,
                           std::size_t dataBytes, std::vector<std::uint8_t>& reply,
                           TAdapterStatus substitute) {
    reply.assign(dataBytes + 1, 0);
    ReadResult result{substitute, false, false};
    if (sendFrame(link, frame)) {
        result.sent = true;
        const std::uint32_t got =
            link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data());
        result.complete = got >= reply.size();
        // Example with dataBytes 4: if 3 bytes come with status 0, the substitute is kept and the
        // short reply is flagged. If 3 bytes come with a nonzero status, that status is adopted
        // and complete stays false.
        if (got > 0 && (reply[0] != Status::Success || result.complete))
            result.status = reply[0];
        // Success without every data byte: the rest of the reply may still come.
        else if (got > 0)
            link.replyCameShort();
    }
    // Zeroing also covers adopted failure statuses, so partial data never reaches the caller.
    if (!result.complete)
        std::fill(reply.begin() + 1, reply.end(), 0);
    reply[0] = result.status;
    return result;
}

AdapterAnswer adapterQuery(AdapterLink& link, std::span<const std::uint8_t> frame,
                           std::size_t asked, std::size_t used, std::vector<std::uint8_t>& reply) {
    reply.assign(asked, 0);
    if (!sendFrame(link, frame))
        return AdapterAnswer::NotSent;
    const std::uint32_t got = link.BulkRead(static_cast<std::uint32_t>(asked), reply.data());
    // Example with asked 5 and used 3: 2 bytes gives Short, with every byte zeroed. 3 bytes gives
    // Complete, and bytes 3 and 4 are still 0 from the assign.
    if (got < used) {
        // An answer without every byte used may have the rest still to come.
        if (got > 0)
            link.replyCameShort();
        std::fill(reply.begin(), reply.end(), 0);
        return AdapterAnswer::Short;
    }
    return AdapterAnswer::Complete;
}

std::uint32_t query(AdapterLink& link, std::span<const std::uint8_t> frame, std::size_t replyLength,
                    std::vector<std::uint8_t>& reply) {
    reply.assign(replyLength, 0);
    if (!sendFrame(link, frame))
        return 0;
    return link.BulkRead(static_cast<std::uint32_t>(replyLength), reply.data());
}
