#pragma once
// The four I2C frame routines every device window uses (the frame window wraps them with its
// status display).

#include "link/AdapterLink.h"
#include "link/StatusTexts.h"
#include "link/Transaction.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr std::uint16_t MaxWriteArrayCount = 496; // the frame buffer holds 501 bytes

// Writes one register: 01 00 00 02 addr sub data. Returns the status, the whole answer.
TAdapterStatus I2CWriteByte(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                            std::uint8_t DataByte);

// Reads one register with a repeated START. ReceiveBuffer is sized to 2: [status, value]; the
// value is 0 unless it came (readTransaction).
ReadResult I2CReadByte(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                       std::vector<std::uint8_t>& ReceiveBuffer);

// Reads NumBytes (0 to 65535) registers from Subaddress on. ReceiveBuffer is sized to
// NumBytes + 1: [status, values...], the values 0 unless every one came. A count outside the
// 16-bit range is refused unsent (255).
ReadResult I2CReadArray(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                        int NumBytes, std::vector<std::uint8_t>& ReceiveBuffer);

// Sends a write frame whose count field is NumBytes (the sub-address plus NumBytes - 1 data
// bytes from Data) and reads no reply. Returns the bytes the link sent, 0 when nothing was
// sent. NumBytes 0, more than 496, or more data asked than Data holds is refused unsent.
std::uint16_t I2CWriteArray(AdapterLink& link, std::uint8_t address, std::uint8_t subaddress,
                            std::uint16_t NumBytes, std::span<const std::uint8_t> Data);
