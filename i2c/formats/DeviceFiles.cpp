#include "formats/DeviceFiles.h"

#include "formats/IniProfile.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <optional>
#include <span>

namespace kelmora::DeviceFiles {

namespace {
const QString DeviceData = QStringLiteral("Device Data");
const QString RegisterData = QStringLiteral("Register Data");
const QString RegisterDescription = QStringLiteral("Register Description");
const QString AddressKey = QStringLiteral("Address");
const QString MaxRegisterKey = QStringLiteral("MaxRegister");
const QString NameKey = QStringLiteral("Name");

// The keys of the registers, made once: in decimal in definition files, as two hex digits in
// register exports and printouts.
struct RegisterKeys {
    std::array<QString, Registers> decimal;
    std::array<QString, Registers> hex;

    RegisterKeys() {
        for (int i = 0; i < Registers; ++i) {
            decimal[i] = QString::number(i);
            hex[i] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
};

const RegisterKeys& registerKeys() {
    static const RegisterKeys keys;
    return keys;
}

// The register a key of the register sections names: "0" to "255" as the writer writes them;
// -1 for any other key.
int registerOf(QStringView key) {
    if (key.isEmpty() || key.size() > 3 || (key.size() > 1 && key.front() == u'0'))
        return -1;
    int number = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return -1;
        number = 10 * number + (c.unicode() - u'0');
    }
    return number < Registers ? number : -1;
}

// The byte `text` holds as two upper-case hex digits ("00" to "FF"); -1 for any other text.
int byteOf(QStringView text) {
    if (text.size() != 2)
        return -1;
    const auto digit = [](char16_t c) {
        return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    };
    const int high = digit(text[0].unicode());
    const int low = digit(text[1].unicode());
    return high < 0 || low < 0 ? -1 : 16 * high + low;
}

// An integer as the profile reader of the other programs takes it: decimal, or hex after "$" or
// "0x", with an optional sign; nullopt when the text is none (the reader then uses its default).
std::optional<long long> integerOf(QString text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        text.remove(0, 1);
        base = 16;
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text.remove(0, 2);
        base = 16;
    }
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = u >= '0' && u <= '9';
        const bool hexLetter = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!(digit || (base == 16 && hexLetter)))
            return std::nullopt;
    }
    // A number of any length is a number: beyond 15 digits (leading zeros aside) it is larger
    // than anything the callers take.
    qsizetype first = 0;
    while (first + 1 < text.size() && text[first] == QLatin1Char('0'))
        ++first;
    if (text.size() - first > 15)
        return negative ? std::numeric_limits<long long>::min()
                        : std::numeric_limits<long long>::max();
    text.remove(0, first);
    bool ok = false;
    const long long value = text.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

// Keeps `bytes` of the file at `path` when there is one; a file that is there but cannot be read
// stops the save (merging into nothing would lose its other keys).
std::optional<QByteArray> existingFile(const QString& path, QString& error) {
    if (!QFileInfo::exists(path))
        return QByteArray();
    SafeFile::Contents file = SafeFile::read(path, MaxFileBytes);
    if (!file.ok()) {
        error = SafeFile::notSavedText(path, file.reason);
        return std::nullopt;
    }
    return file.bytes;
}

SafeFile::Outcome saveMerged(const QString& path,
                             QByteArray (*merge)(QByteArrayView, const Device&, SaveKind),
                             const Device& device, SaveKind kind) {
    QString error;
    const auto existing = existingFile(path, error);
    if (!existing)
        return {false, error};
    // A file that is no profile is not merged into (its bytes would be lost) nor replaced.
    if (const QString problem = IniProfile::problemOf(*existing); !problem.isEmpty())
        return {false, SafeFile::notSavedText(path, problem)};
    const QByteArray merged = merge(*existing, device, kind);
    // A file the reader would refuse is never written: the old one stays.
    if (merged.size() > MaxFileBytes)
        return {false, SafeFile::notSavedText(
                           path, QStringLiteral("it would hold %1 bytes, more than the %2 bytes "
                                                "a file of this kind can hold")
                                     .arg(merged.size())
                                     .arg(MaxFileBytes))};
    return SafeFile::save(path, merged);
}

// A value as a message quotes it: a long one is cut.
QString quoted(const QString& text) {
    constexpr qsizetype Shown = 24;
    return text.size() > Shown ? text.left(Shown) + QStringLiteral("...") : text;
}

QByteArray registerText(QByteArrayView existing, const Device& device, SaveKind) {
    return writeRegisterText(existing, device);
}
} // namespace

QString defaultValue() {
    return QStringLiteral("FF");
}
QString defaultDescription() {
    return QStringLiteral("Undefined Register");
}
QString defaultName() {
    return QStringLiteral("Unknown Device");
}

Device::Device() {
    values.fill(defaultValue());
    descriptions.fill(defaultDescription());
}

ReadResult readDefinition(QByteArrayView bytes) {
    ReadResult result;
    const IniProfile profile = IniProfile::parse(bytes);
    if (!profile.problem().isEmpty()) {
        result.error = profile.problem();
        return result;
    }
    Device& device = result.device;
    // Each section is read in one pass; the first line of a key counts.
    std::optional<QString> deviceData[3]; // address, MaxRegister, name
    profile.forEachKey(DeviceData, [&deviceData](QStringView key, QStringView value) {
        const QString* const names[] = {&AddressKey, &MaxRegisterKey, &NameKey};
        for (int i = 0; i < 3; ++i)
            if (!deviceData[i] && IniProfile::sameName(key, *names[i]))
                deviceData[i] = value.toString();
    });
    const QString maxText = deviceData[1].value_or(QString());
    const long long maxRegister = integerOf(maxText).value_or(MaxRegisterLimit);
    if (maxRegister < 0 || maxRegister > MaxRegisterLimit) {
        result.error = QStringLiteral("its MaxRegister %1 lies outside 0 to 255 (a device has at "
                                      "most 256 registers)")
                           .arg(quoted(maxText.trimmed()));
        return result;
    }
    device.maxRegister = static_cast<int>(maxRegister);
    device.address = deviceData[0].value_or(QStringLiteral("00"));
    device.name = deviceData[2].value_or(defaultName());
    // A text that reads as the default, or as a byte written as two upper-case hex digits,
    // shares its text with the others of its kind.
    const auto readTexts = [&profile, &device](const QString& section,
                                               std::array<QString, Registers>& texts,
                                               const QString& fallback, bool byteValues) {
        std::bitset<Registers> seen;
        profile.forEachKey(section, [&](QStringView key, QStringView value) {
            const int i = registerOf(key);
            if (i < 0 || i > device.maxRegister || seen[i])
                return;
            seen[i] = true;
            const int byte = byteValues ? byteOf(value) : -1;
            texts[i] = byte >= 0           ? registerKeys().hex[byte]
                       : value == fallback ? fallback
                                           : value.toString();
        });
    };
    readTexts(RegisterData, device.values, defaultValue(), true);
    readTexts(RegisterDescription, device.descriptions, defaultDescription(), false);
    result.ok = true;
    return result;
}

ReadResult loadDefinition(const QString& path) {
    const SafeFile::Contents file = SafeFile::read(path, MaxFileBytes);
    if (!file.ok()) {
        ReadResult result;
        result.error = file.message;
        return result;
    }
    ReadResult result = readDefinition(file.bytes);
    if (!result.ok)
        result.error =
            QStringLiteral("%1 was not opened: %2").arg(QFileInfo(path).fileName(), result.error);
    return result;
}

QByteArray writeDefinition(QByteArrayView existing, const Device& device, SaveKind kind) {
    IniProfile profile = IniProfile::parse(existing);
    const int count = std::clamp(device.maxRegister + 1, 0, Registers);
    const std::span<const QString> keys = std::span(registerKeys().decimal).first(count);
    // The texts as the file holds them, and room for every line written.
    const QString header[] = {IniProfile::kept(device.address), QString::number(device.maxRegister),
                              IniProfile::kept(device.name)};
    std::array<QString, Registers> values;
    std::array<QString, Registers> descriptions;
    qsizetype characters = DeviceData.size() + RegisterData.size() + RegisterDescription.size() +
                           3 * 3 + AddressKey.size() + MaxRegisterKey.size() + NameKey.size();
    for (const QString& text : header)
        characters += text.size();
    for (int i = 0; i < count; ++i) {
        values[i] = IniProfile::kept(device.values[i]);
        descriptions[i] = IniProfile::kept(device.descriptions[i]);
        characters += 2 * (keys[i].size() + 1) + values[i].size() + descriptions[i].size();
    }
    profile.reserve(characters);
    profile.writeString(DeviceData, AddressKey, header[0]);
    profile.writeString(DeviceData, MaxRegisterKey, header[1]);
    profile.writeString(DeviceData, NameKey, header[2]);
    if (kind == SaveKind::Replace)
        profile.eraseSection(RegisterData);
    // Section by section, as they are read (the file is the same as key by key).
    profile.writeStrings(RegisterData, keys, std::span<const QString>(values).first(count));
    profile.writeStrings(RegisterDescription, keys,
                         std::span<const QString>(descriptions).first(count));
    return profile.bytes();
}

QByteArray writeRegisterText(QByteArrayView existing, const Device& device) {
    IniProfile profile = IniProfile::parse(existing);
    profile.writeString(DeviceData, AddressKey, device.address);
    profile.writeString(DeviceData, MaxRegisterKey, QString::number(device.maxRegister));
    const RegisterKeys& keys = registerKeys();
    for (int i = 0; i <= device.maxRegister && i < Registers; ++i)
        profile.writeString(RegisterData, keys.hex[i],
                            device.values[i] + QStringLiteral("  ;") + device.descriptions[i]);
    return profile.bytes();
}

SafeFile::Outcome saveDefinition(const QString& path, const Device& device, SaveKind kind) {
    return saveMerged(path, writeDefinition, device, kind);
}

SafeFile::Outcome saveRegisterText(const QString& path, const Device& device) {
    return saveMerged(path, registerText, device, SaveKind::Update);
}

QStringList printLines(const Device& device) {
    QStringList lines;
    lines.reserve(3 + std::min(device.maxRegister + 1, Registers));
    lines << QStringLiteral("Device Name is: ") + device.name
          << QStringLiteral("Device Address is: 0x") + device.address
          << QStringLiteral("Register  Value  Register Description");
    const RegisterKeys& keys = registerKeys();
    for (int i = 0; i <= device.maxRegister && i < Registers; ++i) {
        const QLatin1String parts[] = {QLatin1String("  0x"), QLatin1String("     "),
                                       QLatin1String("    ;")};
        QString line;
        line.reserve(parts[0].size() + 2 + parts[1].size() + device.values[i].size() +
                     parts[2].size() + device.descriptions[i].size());
        line.append(parts[0])
            .append(keys.hex[i])
            .append(parts[1])
            .append(device.values[i])
            .append(parts[2])
            .append(device.descriptions[i]);
        lines << line;
    }
    return lines;
}

// ---- Recent files ---------------------------------------------------------------------------

namespace {
const QString Organisation = QStringLiteral("Wrenfield");
const QString Application = QStringLiteral("Kelmora");
const QString Group = QStringLiteral("MRUS");

// The stored value name that matches `name` without regard to case.
QString storedName(const QStringList& keys, const QString& name) {
    for (const QString& key : keys)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return QString();
}

qsizetype indexOf(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

void RecentFiles::load() {
    names_.clear();
    QSettings settings(Organisation, Application);
    settings.beginGroup(Group);
    const QStringList keys = settings.childKeys();
    for (int i = 1; i <= Capacity; ++i) {
        const QString key = storedName(keys, QStringLiteral("MRU%1").arg(i));
        if (key.isEmpty())
            break;
        names_ << settings.value(key).toString();
    }
}

void RecentFiles::update(const QString& name) {
    changed_ = true;
    const qsizetype at = indexOf(names_, name);
    if (at >= 0)
        names_.removeAt(at);
    names_.prepend(name);
    while (names_.size() > Capacity)
        names_.removeLast();
}

void RecentFiles::remove(const QString& name) {
    const qsizetype at = indexOf(names_, name);
    if (at < 0)
        return;
    names_.removeAt(at);
    changed_ = true;
}

void RecentFiles::write() {
    if (!changed_)
        return;
    QSettings settings(Organisation, Application);
    settings.beginGroup(Group);
    const QStringList keys = settings.childKeys();
    for (int i = 1; i <= Capacity; ++i) {
        const QString key = storedName(keys, QStringLiteral("mru%1").arg(i));
        if (!key.isEmpty())
            settings.remove(key);
    }
    if (const QString count = storedName(keys, QStringLiteral("numMRUs")); !count.isEmpty())
        settings.remove(count); // an empty name would remove the whole group
    settings.setValue(QStringLiteral("numMRUs"), int(names_.size()));
    for (qsizetype i = 0; i < names_.size() && i < Capacity; ++i)
        settings.setValue(QStringLiteral("mru%1").arg(i + 1), names_[i]);
    settings.sync();
    changed_ = false;
}

} // namespace kelmora::DeviceFiles
