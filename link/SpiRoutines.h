#pragma once
// The six SPI frame routines every window of the SPI program uses (the frame window wraps them
// with its status display). SPI replies carry no status byte: they are the bytes clocked in on
// MISO, or nothing. A frame counts as sent only when the link moved all of it; a read whose
// reply did not bring every byte asked for is reported as a frame not sent, so no caller ever
// takes stale bytes for data. Routines that refuse their arguments send nothing and report as
// for a frame not sent (the link's last error is then FrameRefused).

#include "link/AdapterLink.h"
#include "link/StatusTexts.h"

#include <cstdint>
#include <span>
#include <vector>

// Largest data counts that fit the 501-byte frame buffer.
constexpr std::uint16_t MaxSpiWriteCount = 497;   // SPI_Write: 4 + n
constexpr std::uint16_t MaxSpiWriteOCCount = 494; // SPI_WriteArrayOC: 7 + n

// 0x60: writes the first `nBytes` bytes of `WriteData` as one transaction and reads the 1-byte
// answer. Returns the bytes that read brought (the answer is not looked at), 255 when the frame
// was not sent.
std::uint8_t SPI_Write(AdapterLink& link, std::uint16_t nBytes,
                       std::span<const std::uint8_t> WriteData);

// 0x63: OpCode alone, then WriteOpCode, Subaddress, DataByte. `ReceiveBuffer` gets the 2-byte
// answer (sized 2; what did not come stays 0); not sent: ReceiveBuffer[0] = 255. Returns the
// status to show: 74 when the frame went whole and both answer bytes came, else 255 (an answer
// that timed out or came short is a write that failed: the adapter always answers).
TAdapterStatus SPI_WriteByteOC(AdapterLink& link, std::uint8_t OpCode, std::uint8_t WriteOpCode,
                               std::uint8_t Subaddress, std::uint8_t DataByte,
                               std::vector<std::uint8_t>& ReceiveBuffer);

struct SpiWriteResult {
    std::uint16_t sent = 0;                              // bytes BulkWrite moved
    TAdapterStatus status = Status::HardwareNotDetected; // 74: went whole and was answered
};

// 0x63: OpCode alone, then WriteOpCode, Subaddress and NumBytes bytes of DataPointer: a frame of
// NumBytes + 7 bytes. `sent` is compared by callers with NumBytes + 7. ReceiveBuffer and status
// as above: a frame that went whole but whose answer did not come whole has status 255.
SpiWriteResult SPI_WriteArrayOC(AdapterLink& link, std::uint8_t OpCode, std::uint8_t WriteOpCode,
                                std::uint8_t Subaddress, std::uint16_t NumBytes,
                                std::span<const std::uint8_t> DataPointer,
                                std::vector<std::uint8_t>& ReceiveBuffer);

// 0x61: ReadOpCode and Subaddress, then NumBytes bytes clocked by the adapter. ReceiveBuffer
// becomes the NumBytes + 2 MISO bytes (data from element 2) and the result 0; when the frame was
// not sent or the reply came short the result is 255 and ReceiveBuffer is untouched.
std::uint8_t SPI_ReadArray(AdapterLink& link, std::uint8_t ReadOpCode, std::uint8_t Subaddress,
                           std::uint16_t NumBytes, std::vector<std::uint8_t>& ReceiveBuffer);

// 0x62 with two address bytes: 01 62 (WriteBytes + 1) ReadBytes ReadOpCode Highaddress
// LowAddress. ReceiveBuffer becomes the ReadBytes bytes read and the result the bytes BulkWrite
// moved (9); 0 when the frame was not sent or the reply came short (ReceiveBuffer untouched).
std::uint8_t SPI_ReadArrayDB(AdapterLink& link, std::uint8_t ReadOpCode, std::uint8_t Highaddress,
                             std::uint8_t LowAddress, std::uint16_t WriteBytes,
                             std::uint16_t ReadBytes, std::vector<std::uint8_t>& ReceiveBuffer);

// 0x62 with three address bytes (bits 23-16, 15-8, 7-0 of EEaddress). Result 0 with
// ReceiveBuffer the ReadBytes bytes read; 170 when the frame was not sent or the reply came
// short (ReceiveBuffer untouched).
std::uint8_t SPI_ReadArrayTB(AdapterLink& link, std::uint8_t ReadOpCode, std::int32_t EEaddress,
                             std::uint16_t WriteBytes, std::uint16_t ReadBytes,
                             std::vector<std::uint8_t>& ReceiveBuffer);
