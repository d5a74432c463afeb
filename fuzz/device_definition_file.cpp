// The definition-file reader on arbitrary bytes, in memory (no file is read or written): a device
// it takes has at most 256 registers, and what it read reads back the same after the writer wrote
// it into a new file and merged it into the bytes it came from (as Save or as Save As, by the
// input), whatever their encoding and line ends. Bytes it refuses are refused with a reason.

#include "formats/DeviceFiles.h"

#include <cstdint>
#include <cstdlib>

using namespace kelmora;
using namespace kelmora::DeviceFiles;

namespace {
void check(bool condition) {
    if (!condition)
        std::abort();
}

// A value as the reader gives it back after the writer wrote it: the reader drops one matching
// pair of quotes around a value.
QString reread(const QString& value) {
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

void checkSame(const Device& written, const QByteArray& bytes) {
    const ReadResult read = readDefinition(bytes);
    check(read.ok);
    check(read.device.address == reread(written.address));
    check(read.device.maxRegister == written.maxRegister);
    check(read.device.name == reread(written.name));
    for (int i = 0; i <= written.maxRegister; ++i) {
        check(read.device.values[i] == reread(written.values[i]));
        check(read.device.descriptions[i] == reread(written.descriptions[i]));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ReadResult result = readDefinition(bytes);
    if (!result.ok) {
        check(!result.error.isEmpty());
        return 0;
    }
    const Device& device = result.device;
    check(device.maxRegister >= 0 && device.maxRegister <= MaxRegisterLimit);

    checkSame(device, writeDefinition({}, device, SaveKind::Replace));
    const SaveKind kind = size % 2 == 0 ? SaveKind::Update : SaveKind::Replace;
    checkSame(device, writeDefinition(bytes, device, kind));
    return 0;
}
