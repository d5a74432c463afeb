// The SPI expert page reader and writer on arbitrary bytes.
//
// As a file: the reader must never store beyond the page, rows come in pairs, only MOSI rows
// have frames, and whatever it reads must read back the same after the writer wrote it.
//
// As a page the window could hold: the same bytes make a grid as the editors fill it (a decimal
// Delay, hex Data, notes of any text, line breaks included); written and read back it gives the
// same grid, each line break of a note read back as a blank.

#include "pages/SPIDataFile.h"
#include "ui/core/HexText.h"
#include "ui/core/Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace pardune;

namespace {
void check(bool condition) {
    if (!condition)
        std::abort();
}

void fileReadsBackAsWritten(QByteArrayView bytes) {
    const auto result = SPIDataFile::read(bytes);
    using Outcome = SPIDataFile::Outcome;
    if (result.outcome == Outcome::InvalidHeader || result.outcome == Outcome::Refused) {
        check(result.outcome == Outcome::InvalidHeader || !result.error.isEmpty());
        return;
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
        return;
    }
    check(page.rows.size() <= std::size_t(SPIDataFile::MaxLines));

    const auto again = SPIDataFile::read(SPIDataFile::write(page.rows, page.sequence.value_or("")));
    check(again.outcome == Outcome::Read);
    check(again.page.sequence.value_or("") == page.sequence.value_or(""));
    check(again.page.rows == page.rows);
    check(again.page.records == page.records);
}

// Takes bytes from the front of the input.
struct Input {
    QByteArrayView rest;
    std::uint8_t byte() {
        if (rest.isEmpty())
            return 0;
        const auto b = static_cast<std::uint8_t>(rest.front());
        rest = rest.sliced(1);
        return b;
    }
    QByteArrayView take(std::size_t n) {
        const auto count = std::min<qsizetype>(static_cast<qsizetype>(n), rest.size());
        const QByteArrayView piece = rest.first(count);
        rest = rest.sliced(count);
        return piece;
    }
    QString hexBytes(std::size_t most) {
        const QByteArrayView piece = take(byte() % (most + 1));
        return hexList({reinterpret_cast<const std::uint8_t*>(piece.data()),
                        static_cast<std::size_t>(piece.size())});
    }
};

void gridReadsBackAsWritten(QByteArrayView bytes) {
    Input in{bytes};
    std::vector<TGridRecord> rows;
    std::vector<TGridRecord> expected;
    const int messages = 1 + in.byte() % 8;
    for (int m = 0; m < messages; ++m) {
        TGridRecord mosi;
        mosi.DataString = in.hexBytes(SpiExpert::MaxDataBytes);
        const std::uint8_t delay = in.byte();
        if (delay % 2 == 0)
            mosi.DelayTime = QString::number(delay * 235);
        mosi.Comments = fromWindows1252(in.take(in.byte())).left(SPIDataFile::MaxTextLength);
        TGridRecord miso;
        miso.DataString = in.hexBytes(SpiExpert::MaxDataBytes);
        rows.push_back(mosi);
        rows.push_back(miso);
        mosi.Comments = SPIDataFile::oneLine(mosi.Comments);
        expected.push_back(mosi);
        expected.push_back(miso);
    }
    const QByteArray file = SPIDataFile::write(rows, QStringLiteral("01,02"));
    const auto back = SPIDataFile::read(file);
    check(back.outcome == SPIDataFile::Outcome::Read);
    check(back.page.rows == expected);
    check(back.page.sequence.value_or("") == QStringLiteral("01,02"));
    // Every line of the file is the header, a row or the sequence.
    check(file.count('\n') == qsizetype(rows.size()) + 2);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fileReadsBackAsWritten(bytes);
    gridReadsBackAsWritten(bytes);
    return 0;
}
