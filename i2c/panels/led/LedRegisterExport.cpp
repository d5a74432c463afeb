/*
 * Formats the export text line by line and hands the whole byte array to SafeFile in one call.
 */
#include "panels/led/LedRegisterExport.h"

namespace kelmora::LedRegisterExport {

namespace {
void appendHex(QByteArray& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    // The high nibble comes first, then the low one. For example, 0x3C appends "3C". Only the low
    // eight bits of `value` are printed.
    out.append(digits[(value >> 4) & 0xF]);
    out.append(digits[value & 0xF]);
}
} // namespace

QByteArray text(const QString& title, std::span<const Block> blocks) {
    QByteArray out = title.toLatin1();
    out.append("\r\n");
    for (const Block& block : blocks)
        for (std::size_t i = 0; i < block.values.size(); ++i) {
            out.append("Register[0x");
            // The register number is the block's first register plus the value's index within the
            // block.
            appendHex(out, static_cast<unsigned>(block.first + i));
            out.append("] = 0x");
            appendHex(out, block.values[i]);
            out.append("\r\n");
        }
    return out;
}

SafeFile::Outcome save(const QString& path, const QString& title, std::span<const Block> blocks) {
    return SafeFile::save(path, text(title, blocks));
}

} // namespace kelmora::LedRegisterExport
