// The expert page reader on arbitrary bytes: it must never store beyond the page, and whatever
// it reads must read back the same after the writer wrote it.

#include "pages/ExpertDataFile.h"

#include <cstdint>
#include <cstdlib>

using namespace kelmora;

namespace {
void check(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = ExpertDataFile::read(bytes);
    if (result.outcome != ExpertDataFile::Outcome::Read) {
        check(!result.error.isEmpty() || result.outcome == ExpertDataFile::Outcome::InvalidHeader);
        return 0;
    }
    const ExpertDataFile::Page& page = result.page;
    check(!page.rows.empty() && page.rows.size() <= std::size_t(Expert::MaxMessages));
    check(page.sequenceEntries.size() <= std::size_t(Expert::MaxMessages));
    for (const int entry : page.sequenceEntries)
        check(entry >= 1 && entry <= Expert::MaxMessages);
    for (int n = 1; n <= Expert::MaxMessages; ++n) {
        const TI2CMessage& message = page.records[n];
        check(message.Count <= Expert::MaxDataBytes);
        check(n <= int(page.rows.size()) || message == TI2CMessage{});
        if (message.PacketCount != 0)
            check(message.frame().size() <= sizeof(TI2CMessage));
    }

    // Round trip: rows without any text are left out by the writer.
    std::vector<TGridRecord> kept;
    for (const TGridRecord& row : page.rows)
        if (!row.empty())
            kept.push_back(row);
    const auto again =
        ExpertDataFile::read(ExpertDataFile::write(page.rows, page.sequence.value_or(QString())));
    check(again.outcome == ExpertDataFile::Outcome::Read);
    check(again.page.sequenceEntries == page.sequenceEntries);
    if (!kept.empty()) {
        check(again.page.rows == kept);
        int row = 0;
        for (std::size_t i = 0; i < page.rows.size(); ++i)
            if (!page.rows[i].empty())
                check(again.page.records[++row] == page.records[int(i) + 1]);
    }
    return 0;
}
