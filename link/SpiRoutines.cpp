/*
 * Builds the adapter's SPI frames with Frame, sends them over the link, and turns the link's byte
 * counts into the results the header promises. Write routines send the frame and then read the
 * adapter's fixed-length answer through readAnswer. A 0x63 answer counts only when both of its
 * bytes came. Read routines go through readMiso, which hands the MISO bytes over only on a
 * complete answer, so a failed read leaves ReceiveBuffer as it was. Argument checks run before
 * anything is sent.
 */
#include "link/SpiRoutines.h"

#include "link/Frames.h"
#include "link/Transaction.h"

#include <algorithm>
#include <array>

namespace {
// Sets FrameRefused as the link's last error, then hands the text to the host's message output;
// the false result lets a caller return it directly.
bool refuse(AdapterLink& link, const std::string& text) {
    link.setLastError(LinkError::FrameRefused);
    link.host().linkMessage(text);
    return false;
}

// The answer of a write command: read, its bytes not looked at. Returns the bytes that came.
std::uint32_t readAnswer(AdapterLink& link, std::size_t length,
                         std::vector<std::uint8_t>& ReceiveBuffer) {
    // Zero-filled to the full length first, so bytes the read did not bring stay 0 and every index
    // below length can be read.
    ReceiveBuffer.assign(length, 0);
    return link.BulkRead(static_cast<std::uint32_t>(length), ReceiveBuffer.data());
}
// The adapter answers every 0x63 frame with two bytes: an answer that timed out or came short
// means the write did not happen as sent.
constexpr std::size_t WriteAnswerLength = 2;
// Gives 74 only when BulkRead brought both answer bytes. Zero bytes (a timeout) and one byte both
// give 255, and with one byte the link is also told the reply came short.
TAdapterStatus writeAnswered(AdapterLink& link, std::vector<std::uint8_t>& ReceiveBuffer) {
    const std::uint32_t got = readAnswer(link, WriteAnswerLength, ReceiveBuffer);
    if (got == WriteAnswerLength)
        return Status::SpiTransmissionComplete;
    // Part of the answer: its rest may still come.
    if (got > 0)
        link.replyCameShort();
    return Status::HardwareNotDetected;
}

// A read of `length` MISO bytes, every one of them used: `ReceiveBuffer` takes them only when
// they all came.
bool readMiso(AdapterLink& link, std::span<const std::uint8_t> frame, std::size_t length,
              std::vector<std::uint8_t>& ReceiveBuffer) {
    // A local vector, so that on any answer other than Complete the caller's buffer keeps its old
    // contents.
    std::vector<std::uint8_t> miso;
    if (adapterQuery(link, frame, length, length, miso) != AdapterAnswer::Complete)
        return false;
    ReceiveBuffer = std::move(miso);
    return true;
}
} // namespace

std::uint8_t SPI_Write(AdapterLink& link, std::uint16_t nBytes,
                       std::span<const std::uint8_t> WriteData) {
    // The span size is checked as well as the limit because first(nBytes) below needs nBytes
    // bytes; for example, nBytes 10 with 8 data bytes is refused before sending.
    if (nBytes > MaxSpiWriteCount || WriteData.size() < nBytes) {
        refuse(link, formatMessage("SPI_Write: %u bytes with %zu data bytes do not fit one frame "
                                   "(at most 497)",
                                   static_cast<unsigned>(nBytes), WriteData.size()));
        return Status::HardwareNotDetected;
    }
    const TAdapterFrame frame = Frame::spiWrite(WriteData.first(nBytes));
    if (!sendFrame(link, frame))
        return Status::HardwareNotDetected;
    std::vector<std::uint8_t> answer;
    // Returns the count of the 1-byte read, 0 or 1; the answer byte itself is dropped with the
    // local vector.
    return static_cast<std::uint8_t>(readAnswer(link, 1, answer));
}

TAdapterStatus SPI_WriteByteOC(AdapterLink& link, std::uint8_t OpCode, std::uint8_t WriteOpCode,
                               std::uint8_t Subaddress, std::uint8_t DataByte,
                               std::vector<std::uint8_t>& ReceiveBuffer) {
    const std::array<std::uint8_t, 3> bytes{WriteOpCode, Subaddress, DataByte};
    const TAdapterFrame frame = Frame::spiWriteAfterOpcode(OpCode, bytes);
    if (!sendFrame(link, frame)) {
        ReceiveBuffer.assign(2, 0);
        ReceiveBuffer[0] = Status::HardwareNotDetected;
        return Status::HardwareNotDetected;
    }
    return writeAnswered(link, ReceiveBuffer);
}

SpiWriteResult SPI_WriteArrayOC(AdapterLink& link, std::uint8_t OpCode, std::uint8_t WriteOpCode,
                                std::uint8_t Subaddress, std::uint16_t NumBytes,
                                std::span<const std::uint8_t> DataPointer,
                                std::vector<std::uint8_t>& ReceiveBuffer) {
    SpiWriteResult result;
    // Set before the checks, so a refused call and a frame that did not go whole both leave
    // ReceiveBuffer as {255, 0}.
    ReceiveBuffer.assign(2, 0);
    ReceiveBuffer[0] = Status::HardwareNotDetected;
    if (NumBytes > MaxSpiWriteOCCount || DataPointer.size() < NumBytes) {
        refuse(link, formatMessage("SPI_WriteArrayOC: %u bytes with %zu data bytes do not fit "
                                   "one frame (at most 494)",
                                   static_cast<unsigned>(NumBytes), DataPointer.size()));
        return result;
    }
    std::vector<std::uint8_t> bytes{WriteOpCode, Subaddress};
    bytes.insert(bytes.end(), DataPointer.begin(), DataPointer.begin() + NumBytes);
    const TAdapterFrame frame = Frame::spiWriteAfterOpcode(OpCode, bytes);
    // sent keeps BulkWrite's count even when it is short. The status stays 255 unless the whole
    // frame went and writeAnswered succeeds.
    result.sent = static_cast<std::uint16_t>(
        link.BulkWrite(static_cast<std::uint32_t>(frame.size()), frame.data()));
    if (result.sent != frame.size())
        return result;
    result.status = writeAnswered(link, ReceiveBuffer);
    return result;
}

std::uint8_t SPI_ReadArray(AdapterLink& link, std::uint8_t ReadOpCode, std::uint8_t Subaddress,
                           std::uint16_t NumBytes, std::vector<std::uint8_t>& ReceiveBuffer) {
    // Keeps NumBytes + 2 within 16 bits: 65533 gives a count of 65535, while 65534 and 65535 are
    // refused.
    if (NumBytes > 0xFFFF - 2) {
        refuse(link, formatMessage("SPI_ReadArray: a read of %u bytes is not possible",
                                   static_cast<unsigned>(NumBytes)));
        return Status::HardwareNotDetected;
    }
    const std::uint16_t count = static_cast<std::uint16_t>(NumBytes + 2);
    // The count includes the two MISO bytes clocked in during the opcode and subaddress, which is
    // why the data starts at element 2.
    const std::array<std::uint8_t, 2> mosi{ReadOpCode, Subaddress};
    return readMiso(link, Frame::spiExchange(count, mosi), count, ReceiveBuffer)
               ? Status::Success
               : Status::HardwareNotDetected;
}

std::uint8_t SPI_ReadArrayDB(AdapterLink& link, std::uint8_t ReadOpCode, std::uint8_t Highaddress,
                             std::uint8_t LowAddress, std::uint16_t WriteBytes,
                             std::uint16_t ReadBytes, std::vector<std::uint8_t>& ReceiveBuffer) {
    const std::array<std::uint8_t, 3> bytes{ReadOpCode, Highaddress, LowAddress};
    const TAdapterFrame frame =
        Frame::spiWriteRead(static_cast<std::uint16_t>(WriteBytes + 1), ReadBytes, bytes);
    // On success the result is the frame's size narrowed to a byte, not a status code; 0 marks
    // failure.
    return readMiso(link, frame, ReadBytes, ReceiveBuffer) ? static_cast<std::uint8_t>(frame.size())
                                                           : 0;
}

std::uint8_t SPI_ReadArrayTB(AdapterLink& link, std::uint8_t ReadOpCode, std::int32_t EEaddress,
                             std::uint16_t WriteBytes, std::uint16_t ReadBytes,
                             std::vector<std::uint8_t>& ReceiveBuffer) {
    // The signed address is reinterpreted as unsigned and its low 24 bits go high byte first:
    // 0x012345 gives 01 23 45, and bits 31-24 are dropped.
    const auto address = static_cast<std::uint32_t>(EEaddress);
    const std::array<std::uint8_t, 4> bytes{ReadOpCode, static_cast<std::uint8_t>(address >> 16),
                                            static_cast<std::uint8_t>(address >> 8),
                                            static_cast<std::uint8_t>(address)};
    const TAdapterFrame frame =
        Frame::spiWriteRead(static_cast<std::uint16_t>(WriteBytes + 1), ReadBytes, bytes);
    // Failure is reported as 170 here, where the other read routines use 255.
    return readMiso(link, frame, ReadBytes, ReceiveBuffer) ? Status::Success
                                                           : Status::NoHardwareConnected;
}
