/*
 * Wraps the I2C frame builders in the link's transactions. Single-register writes and single or
 * array reads go through writeTransaction and readTransaction, which send the frame and take the
 * adapter's answer. An array write only sends its frame. Counts that cannot fit a frame are
 * refused before anything is sent, with the link's last error set and a message passed to the
 * host.
 */
#include "link/I2cRoutines.h"

#include "link/Frames.h"
#include "link/Transaction.h"

TAdapterStatus I2CWriteByte(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                            std::uint8_t DataByte) {
    const std::uint8_t bytes[] = {Subaddress, DataByte};
    // Bit 0 of Address is cleared, so callers may give either the write or the read form.
    return writeTransaction(link, Frame::i2cWrite(writeAddress(Address), bytes));
}

ReadResult I2CReadByte(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                       std::vector<std::uint8_t>& ReceiveBuffer) {
    return I2CReadArray(link, Address, Subaddress, 1, ReceiveBuffer);
}

ReadResult I2CReadArray(AdapterLink& link, std::uint8_t Address, std::uint8_t Subaddress,
                        int NumBytes, std::vector<std::uint8_t>& ReceiveBuffer) {
    if (NumBytes < 0 || NumBytes > 0xFFFF) {
        link.setLastError(LinkError::FrameRefused);
        link.host().linkMessage(formatMessage(
            "I2CReadArray: a read of %d bytes is not possible (0 to 65535)", NumBytes));
        // The buffer gets a lone status byte and no values, and the result is empty, since no
        // frame went out.
        ReceiveBuffer.assign(1, Status::HardwareNotDetected);
        return {};
    }
    const std::uint8_t sub[] = {Subaddress};
    return readTransaction(link,
                           Frame::i2cWriteRead(writeAddress(Address), readAddress(Address), sub,
                                               static_cast<std::uint16_t>(NumBytes)),
                           static_cast<std::size_t>(NumBytes), ReceiveBuffer);
}

std::uint16_t I2CWriteArray(AdapterLink& link, std::uint8_t address, std::uint8_t subaddress,
                            std::uint16_t NumBytes, std::span<const std::uint8_t> Data) {
    // NumBytes includes the sub-address: a count of 3 takes 2 bytes from Data and makes an 8-byte
    // frame, and 496 makes 501. NumBytes 0 is caught first, so the unsigned NumBytes - 1u cannot
    // wrap.
    if (NumBytes == 0 || NumBytes > MaxWriteArrayCount || Data.size() < NumBytes - 1u) {
        link.setLastError(LinkError::FrameRefused);
        link.host().linkMessage(
            formatMessage("I2CWriteArray: a count of %u with %zu data bytes does not fit one frame "
                          "(count 1 to 496, data bytes one less than the count)",
                          static_cast<unsigned>(NumBytes), Data.size()));
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(NumBytes);
    bytes.push_back(subaddress);
    bytes.insert(bytes.end(), Data.begin(), Data.begin() + (NumBytes - 1));
    // The address goes into the frame as given, with bit 0 left as it is, unlike in I2CWriteByte.
    const TAdapterFrame frame = Frame::i2cWrite(address, bytes);
    // No answer is read; the byte count BulkWrite reports is returned, narrowed to 16 bits.
    return static_cast<std::uint16_t>(
        link.BulkWrite(static_cast<std::uint32_t>(frame.size()), frame.data()));
}
