// The definition-file reader on arbitrary bytes: a device it takes has at most 256 registers, and
// what it read reads back the same after the writer wrote it (into an empty file and merged into
// the bytes it came from).

#include "tools/DeviceFiles.h"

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

void checkSame(const Device& written, const Device& read) {
    check(read.address == reread(written.address));
    check(read.maxRegister == written.maxRegister);
    check(read.name == reread(written.name));
    for (int i = 0; i <= written.maxRegister; ++i) {
        check(read.values[i] == reread(written.values[i]));
        check(read.descriptions[i] == reread(written.descriptions[i]));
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
    check(printLines(device).size() == device.maxRegister + 4);

    const ReadResult fresh = readDefinition(writeDefinition({}, device, SaveKind::Replace));
    check(fresh.ok);
    checkSame(device, fresh.device);
    for (const SaveKind kind : {SaveKind::Update, SaveKind::Replace}) {
        const ReadResult merged = readDefinition(writeDefinition(bytes, device, kind));
        check(merged.ok);
        checkSame(device, merged.device);
    }
    return 0;
}
