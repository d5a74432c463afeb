// The display driver's data file reader on arbitrary bytes: it reads nothing beyond what it was
// given, its outcome follows the length and the signature, and a record it accepts is written
// back as exactly the file's first 21 bytes.

#include "formats/Saa1064Record.h"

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
    const Saa1064File::Parsed parsed = Saa1064File::parse(bytes);
    const bool signature =
        size >= std::size_t(Saa1064File::SignatureSize) &&
        bytes.first(Saa1064File::SignatureSize) == QByteArrayView(Saa1064File::SignatureText);
    switch (parsed.outcome) {
    case Saa1064File::Outcome::ShortHeader:
        check(size < std::size_t(Saa1064File::HeaderSize));
        break;
    case Saa1064File::Outcome::BadSignature:
        check(size >= std::size_t(Saa1064File::HeaderSize) && !signature);
        break;
    case Saa1064File::Outcome::ShortRecord:
        check(signature && size < std::size_t(Saa1064File::RecordSize));
        break;
    case Saa1064File::Outcome::Record:
        check(signature && size >= std::size_t(Saa1064File::RecordSize));
        check(Saa1064File::toBytes(parsed.record) == bytes.first(Saa1064File::RecordSize));
        break;
    }
    return 0;
}
