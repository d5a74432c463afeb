/*
 * Implements the shared helpers of the image units. They turn errors and results into names and
 * English text, run a streaming writer into memory, and parse hex field text. They also map stored
 * .mem header values to the items of the window lists. All are free functions without shared
 * state. printable relies on Hex::appendByte and parseHexText on Hex::digit, both from ImageHex.h.
 */
#include "images/MemImageTypes.h"

#include "images/ImageHex.h"

#include <string_view>

namespace MemImage {

namespace Hex {

// Keeps at most the first 24 characters. Characters 32 to 126 pass as they are; any other byte
// becomes "\x" followed by what appendByte appends for it. A longer text is marked with "...", so
// a 30-character text gives 24 characters plus "...".
std::string printable(std::string_view text) {
    constexpr std::size_t kMax = 24;
    std::string out;
    const std::size_t n = text.size() < kMax ? text.size() : kMax;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            appendByte(out, c);
        }
    }
    if (text.size() > kMax) {
        out += "...";
    }
    return out;
}

} // namespace Hex

const char* name(ReadError error) {
    switch (error) {
    case ReadError::None:
        return "None";
    case ReadError::BadDeviceSize:
        return "BadDeviceSize";
    case ReadError::CannotOpen:
        return "CannotOpen";
    case ReadError::ReadFailed:
        return "ReadFailed";
    case ReadError::NotRegularFile:
        return "NotRegularFile";
    case ReadError::FileTooLarge:
        return "FileTooLarge";
    case ReadError::ShortHeader:
        return "ShortHeader";
    case ReadError::ShortFile:
        return "ShortFile";
    case ReadError::InvalidHexLine:
        return "InvalidHexLine";
    case ReadError::InvalidHexAddress:
        return "InvalidHexAddress";
    case ReadError::BadRecordLength:
        return "BadRecordLength";
    case ReadError::BadExtendedAddress:
        return "BadExtendedAddress";
    case ReadError::NotHexNumber:
        return "NotHexNumber";
    }
    return "?";
}

const char* name(ReadFlaw flaw) {
    switch (flaw) {
    case ReadFlaw::None:
        return "None";
    case ReadFlaw::Empty:
        return "Empty";
    case ReadFlaw::NoEndRecord:
        return "NoEndRecord";
    case ReadFlaw::MissingChecksum:
        return "MissingChecksum";
    case ReadFlaw::BadChecksum:
        return "BadChecksum";
    }
    return "?";
}

// These three refusals share the window's "Invalid Hex File" message; InvalidHexAddress and
// NotHexNumber have their own.
bool isInvalidHexFile(ReadError error) {
    return error == ReadError::InvalidHexLine || error == ReadError::BadRecordLength ||
           error == ReadError::BadExtendedAddress;
}

static std::string where(const ReadResult& r) {
    std::string s;
    if (r.line != 0) {
        s += (r.field != 0 ? " (record " : " (line ") + std::to_string(r.line);
        if (r.field != 0) {
            s += ", field " + std::to_string(r.field);
        }
        s += ")";
    }
    if (!r.text.empty()) {
        s += ": \"" + r.text + "\"";
    }
    return s;
}

std::string describe(const ReadResult& r) {
    switch (r.error) {
    case ReadError::None: {
        // A damaged .hex file was loaded but is reported as damaged; its partial flag is not
        // described separately.
        if (r.flaw != ReadFlaw::None) {
            return "the file is damaged: " + r.message;
        }
        // Both notes can appear together, e.g. a file whose size field is larger than the device.
        std::string s = "loaded";
        if (r.partial) {
            s += "; the file is shorter than the device, the rest of the image is unchanged";
        }
        if (r.truncated) {
            s += "; the file is for a larger device, only the first part was loaded";
        }
        return s;
    }
    case ReadError::BadDeviceSize:
        return "device size is not a positive multiple of 16 bytes";
    case ReadError::CannotOpen:
        return "cannot open the file" + (r.message.empty() ? std::string() : ": " + r.message);
    case ReadError::ReadFailed:
        return "cannot read the file" + (r.message.empty() ? std::string() : ": " + r.message);
    case ReadError::NotRegularFile:
        return "the file was not read: " +
               (r.message.empty() ? std::string("it is not a regular file") : r.message);
    case ReadError::FileTooLarge:
        return "the file was not read: " +
               (r.message.empty() ? std::string("it is too large to be an image") : r.message);
    case ReadError::ShortHeader:
        return "not a memory image: the file is shorter than its header";
    case ReadError::ShortFile:
        return "the file is shorter than header and image of this device" + where(r);
    case ReadError::InvalidHexLine:
        return "Invalid Hex File: a line does not start with ':'" + where(r);
    case ReadError::InvalidHexAddress:
        return "Invalid Hex File Address: a record lies beyond the device" + where(r);
    case ReadError::BadRecordLength:
        return "Invalid Hex File: the line is shorter than its record" + where(r);
    case ReadError::BadExtendedAddress:
        return "Invalid Hex File: an extended-address record without 2 data bytes" + where(r);
    case ReadError::NotHexNumber:
        return "not a hex byte" + where(r);
    }
    return "unknown error";
}

std::string describe(WriteError error) {
    switch (error) {
    case WriteError::None:
        return "written";
    case WriteError::BadImageSize:
        return "image size is not a positive multiple of 16 bytes";
    case WriteError::SizeNotInFormat:
        return "this format cannot hold an image of this size";
    case WriteError::ValueOutOfRange:
        return "a setting does not fit its field in the file";
    case WriteError::Stopped:
        return "the file could not be written";
    }
    return "unknown error";
}

// The sink always accepts, so the result's error comes only from the writer's own checks. On error
// the bytes are cleared, keeping WriteResult's rule of empty bytes on failure. expectedSize only
// reserves capacity.
WriteResult collect(const std::function<WriteError(const Sink&)>& writer,
                    std::size_t expectedSize) {
    WriteResult r;
    r.bytes.reserve(expectedSize);
    r.error = writer([&r](ConstBytes piece) {
        r.bytes.insert(r.bytes.end(), piece.begin(), piece.end());
        return true;
    });
    if (!r.ok()) {
        r.bytes.clear();
    }
    return r;
}

std::string conversionErrorText(const ReadResult& r) {
    // For example, text "G1" gives "'$G1' is not a valid integer value".
    return "'$" + r.text + "' is not a valid integer value";
}

std::optional<std::uint32_t> parseHexText(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // A 64-bit accumulator lets the check after each digit catch a value above 32 bits before it
    // wraps. "100000000" fails on its ninth digit, while "000000001" passes because leading zeros
    // keep the value small.
    std::uint64_t value = 0;
    for (const char c : text) {
        const int d = Hex::digit(static_cast<unsigned char>(c));
        // A negative digit value is treated as not a hex digit, so signs, spaces and a "$" prefix
        // are all refused.
        if (d < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<int> addressItem(std::uint32_t addressByte) {
    // Only even bytes 0xA0 to 0xAE qualify: 0xA0 gives 0, 0xA2 gives 1 and 0xAE gives 7. 0xA1 and
    // 0xB0 give nullopt.
    if (addressByte >= 0xA0 && addressByte <= 0xAE && (addressByte & 1) == 0) {
        return static_cast<int>((addressByte - 0xA0) / 2);
    }
    return std::nullopt;
}

std::optional<int> i2cPageSizeItem(std::uint32_t pageSize) {
    // Any other size, 0 included, gives nullopt, leaving the window's selection as it is.
    switch (pageSize) {
    case 1:
        return 0;
    case 8:
        return 1;
    case 16:
        return 2;
    case 32:
        return 3;
    case 64:
        return 4;
    default:
        return std::nullopt;
    }
}

} // namespace MemImage
