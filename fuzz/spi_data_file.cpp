// The SPI expert page reader on arbitrary bytes: it must never store beyond the page, rows come
// in pairs, only MOSI rows have frames, and whatever it reads must read back the same after the
// writer wrote it.

#include "tools/SPIDataFile.h"

#include <cstdint>
#include <cstdlib>

using namespace pardune;

namespace {
void check(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = SPIDataFile::read(bytes);
    using Outcome = SPIDataFile::Outcome;
    if (result.outcome == Outcome::InvalidHeader || result.outcome == Outcome::Refused) {
        check(result.outcome == Outcome::InvalidHeader || !result.error.isEmpty());
        return 0;
    }
    const SPIDataFile::Page& page = result.page;
    check(page.rows.size() >= 2 && page.rows.size() % 2 == 0);
    check(page.rows.size() <= std::size_t(SPIDataFile::MaxLines) + 2);
    for (int n = 1; n <= SpiExpert::MaxMessages; ++n) {
        const TSPIMessage& message = page.records[n];
        check(message.Count <= SpiExpert::MaxDataBytes);
        check(2 * std::size_t(n) <= page.rows.size() || message == TSPIMessage{});
        if (message.Count > 0)
            check(message.frame().size() == message.Count + TSPIMessage::HeaderSize);
    }
    if (result.outcome == Outcome::ConversionError) {
        check(!result.error.isEmpty());
        return 0;
    }
    check(page.rows.size() <= std::size_t(SPIDataFile::MaxLines));

    const auto again = SPIDataFile::read(SPIDataFile::write(page.rows, page.sequence.value_or("")));
    check(again.outcome == Outcome::Read);
    check(again.page.sequence.value_or("") == page.sequence.value_or(""));
    // Blank-only or "Sequence:" rows would not read back as rows; the writer puts the Delay cell
    // first, and a row read from a file never holds such a Delay.
    check(again.page.rows == page.rows);
    check(again.page.records == page.records);
    return 0;
}
