#include "formats/IniProfile.h"

#include "ui/core/Windows1252.h"

#include <algorithm>
#include <utility>

namespace {
// The blanks the profile functions drop around names and values (not the no-break space, which
// is a character of the code page like any other): tab, VT, FF, CR, SUB and space.
constexpr quint64 Blanks = quint64{1} << '\t' | quint64{1} << '\v' | quint64{1} << '\f' |
                           quint64{1} << '\r' | quint64{1} << 0x1A | quint64{1} << ' ';

bool isBlank(char16_t u) {
    return u < 64 && (Blanks >> u & 1) != 0;
}

// The characters of `text`, to be walked with pointers.
const char16_t* charsBegin(QStringView text) {
    return text.utf16();
}
const char16_t* charsEnd(QStringView text) {
    return text.utf16() + text.size();
}

// Where `text` starts and ends without its blanks, as offsets into it.
std::pair<qsizetype, qsizetype> trimmedRange(QStringView text) {
    const char16_t* first = charsBegin(text);
    const char16_t* last = charsEnd(text);
    while (first != last && isBlank(*first))
        ++first;
    while (last != first && isBlank(last[-1]))
        --last;
    return {first - charsBegin(text), last - charsBegin(text)};
}

QStringView trimmedBlanks(QStringView text) {
    const auto [first, last] = trimmedRange(text);
    return text.sliced(first, last - first);
}

bool isBlankLine(QStringView line) {
    return trimmedRange(line).first == line.size();
}

// The section name of a heading line ("[ Device Data ]" gives "Device Data"), as offset and size
// in the line; nullopt when the line is no heading.
std::optional<std::pair<qsizetype, qsizetype>> headingName(QStringView line) {
    // Most lines start with their key or their text.
    if (line.isEmpty() || (line.front() != u'[' && !isBlank(line.front().unicode())))
        return std::nullopt;
    const auto [first, last] = trimmedRange(line);
    if (first == last || charsBegin(line)[first] != u'[')
        return std::nullopt;
    const QStringView inside = line.sliced(first + 1, last - first - 1);
    const qsizetype close = inside.indexOf(QLatin1Char(']'));
    const QStringView name = inside.left(close < 0 ? inside.size() : close);
    const auto [nameFirst, nameLast] = trimmedRange(name);
    return std::pair{first + 1 + nameFirst, nameLast - nameFirst};
}

// The key of a line, as offset and size in it (size 0 when the line is no key).
std::pair<qsizetype, qsizetype> keyOf(QStringView line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {0, 0};
    const auto [first, last] = trimmedRange(line.left(equals));
    return {first, last - first};
}

// The value of a key line (after its first "="), without blanks and one pair of quotes.
QStringView valueAfter(QStringView line, qsizetype equals) {
    QStringView value = trimmedBlanks(line.sliced(equals + 1));
    if (value.size() >= 2) {
        const char16_t quote = *charsBegin(value);
        if ((quote == u'"' || quote == u'\'') && charsEnd(value)[-1] == quote)
            value = value.sliced(1, value.size() - 2);
    }
    return value;
}

QStringView valueOf(QStringView line) {
    return valueAfter(line, line.indexOf(QLatin1Char('=')));
}

// Names are compared code point by code point, each folded to its case-free form; the hash
// follows the same folding, so that names equal without regard to case hash alike.
char32_t foldedAt(const char16_t*& at, const char16_t* last) {
    char32_t c = *at++;
    if (c < 0x80)
        return c - U'A' < 26 ? c + (U'a' - U'A') : c;
    if (QChar::isHighSurrogate(c) && at != last && QChar::isLowSurrogate(*at))
        c = QChar::surrogateToUcs4(char16_t(c), *at++);
    return QChar::toCaseFolded(c);
}

// Every bit of a hash mixed into its low bits, which pick the slot (FNV's low bits depend on
// the low bits of the characters only).
std::size_t mixed(std::size_t hash) {
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53u;
    return hash ^ hash >> 33;
}

std::size_t foldedHash(QStringView name) {
    std::size_t hash = 0xcbf29ce484222325u;
    for (const char16_t *at = charsBegin(name), *last = charsEnd(name); at != last;) {
        char32_t c = *at;
        if (c < 0x80) { // ASCII here, the rest through foldedAt()
            ++at;
            c += c - U'A' < 26 ? U'a' - U'A' : 0;
        } else {
            c = foldedAt(at, last);
        }
        hash = (hash ^ c) * 0x100000001b3u;
    }
    return mixed(hash);
}

bool namesMatch(QStringView a, QStringView b) {
    if (a == b)
        return true;
    const char16_t *i = charsBegin(a), *iLast = charsEnd(a);
    const char16_t *j = charsBegin(b), *jLast = charsEnd(b);
    while (i != iLast && j != jLast)
        if (foldedAt(i, iLast) != foldedAt(j, jLast))
            return false;
    return i == iLast && j == jLast;
}

std::size_t keyHash(std::size_t section, QStringView key) {
    return mixed(foldedHash(key) ^ (section + 1) * 0x9E3779B97F4A7C15u);
}

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

QString fromUtf16(QByteArrayView bytes, bool littleEndian) {
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = littleEndian ? char16_t(data[2 * i] | data[2 * i + 1] << 8)
                              : char16_t(data[2 * i] << 8 | data[2 * i + 1]);
    if (bytes.size() % 2 != 0)
        out[units] = QChar::ReplacementCharacter; // half a character at the end
    return text;
}

QByteArray toUtf16(QStringView text, bool littleEndian) {
    const QByteArray& mark = littleEndian ? Utf16LEMark : Utf16BEMark;
    QByteArray bytes(mark.size() + 2 * text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const char c : mark)
        *out++ = c;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char low = static_cast<char>(u & 0xFF);
        const char high = static_cast<char>(u >> 8);
        *out++ = littleEndian ? low : high;
        *out++ = littleEndian ? high : low;
    }
    return bytes;
}
} // namespace

namespace kelmora {

QString IniProfile::problemOf(QByteArrayView bytes) {
    // The index counts lines in 32 bits; a text has no more lines than bytes, plus one.
    if (bytes.size() >= qsizetype{Index::Free} - 1)
        return QStringLiteral("it holds %1 bytes, more than a profile can hold").arg(bytes.size());
    if (bytes.startsWith(Utf8Mark) || bytes.startsWith(Utf16LEMark) ||
        bytes.startsWith(Utf16BEMark) || !bytes.contains('\0'))
        return {};
    return QStringLiteral("it holds NUL bytes, which are no text (a UTF-16 text needs its "
                          "byte-order mark)");
}

QString IniProfile::kept(const QString& value) {
    if (value.isEmpty() || (!isBlank(value.front().unicode()) && !isBlank(value.back().unicode())))
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool IniProfile::sameName(QStringView a, QStringView b) {
    return namesMatch(a, b);
}

// ---- Index ----------------------------------------------------------------------------------

template <typename Same>
const IniProfile::Index::Slot* IniProfile::Index::find(std::size_t hash, Same same) const {
    if (slots_.empty())
        return nullptr;
    const Slot* table = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    const auto key = static_cast<quint32>(hash);
    for (std::size_t i = hash & mask; table[i].section != Free; i = (i + 1) & mask)
        if (table[i].hash == key && same(table[i]))
            return &table[i];
    return nullptr;
}

void IniProfile::Index::insert(std::size_t hash, std::size_t section, std::size_t line) {
    // At most three quarters full, so that a search always ends at a free slot.
    if (4 * (used_ + 1) > 3 * slots_.size())
        reserve(1);
    Slot* table = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (table[i].section != Free)
        i = (i + 1) & mask;
    table[i] = {static_cast<quint32>(hash), static_cast<quint32>(section),
                static_cast<quint32>(line)};
    ++used_;
}

void IniProfile::Index::reserve(std::size_t more) {
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (4 * (used_ + more) > 3 * size)
        size *= 2;
    if (size == slots_.size())
        return;
    std::vector<Slot> old(size);
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old)
        if (slot.section != Free)
            insert(slot.hash, slot.section, slot.line);
}

void IniProfile::Index::clear() {
    slots_.clear();
    used_ = 0;
}

// ---- Profile --------------------------------------------------------------------------------

QStringView IniProfile::view(Text text) const {
    return QStringView(text_.constData() + text.begin, text.size);
}

IniProfile::Text& IniProfile::lineAt(std::size_t section, std::size_t line) {
    const std::size_t read = lines_.size();
    return line < read ? lines_.data()[line] : sections_.data()[section].added.data()[line - read];
}

const IniProfile::Text& IniProfile::lineAt(std::size_t section, std::size_t line) const {
    const std::size_t read = lines_.size();
    return line < read ? lines_.data()[line] : sections_.data()[section].added.data()[line - read];
}

IniProfile::Text IniProfile::write(QStringView a, QChar b, QStringView c) {
    const Text text{text_.size(), a.size() + 1 + c.size()};
    text_.append(a).append(b).append(c);
    return text;
}

std::size_t IniProfile::sectionNamed(QStringView name) const {
    const Index::Slot* slot = sectionIndex_.find(foldedHash(name), [&](const Index::Slot& s) {
        return namesMatch(view(sections_[s.section].name), name);
    });
    return slot ? slot->section : None;
}

std::size_t IniProfile::findSection(const QString& name) const {
    // Keys come in runs of one section: the name asked last is looked at first.
    if (!lastName_ || name != *lastName_) {
        lastName_ = name;
        lastFound_ = sectionNamed(name);
    }
    return lastFound_;
}

std::size_t IniProfile::findKey(std::size_t section, QStringView key, std::size_t hash) const {
    indexKeys(section);
    const Index::Slot* slot = keyIndex_.find(hash, [&](const Index::Slot& s) {
        if (s.section != section)
            return false;
        const QStringView line = view(lineAt(section, s.line));
        const auto [begin, size] = keyOf(line);
        return namesMatch(line.sliced(begin, size), key);
    });
    return slot ? slot->line : None;
}

void IniProfile::indexKey(std::size_t section, std::size_t line) const {
    const QStringView text = view(lineAt(section, line));
    const auto [begin, size] = keyOf(text);
    if (size == 0)
        return;
    const QStringView key = text.sliced(begin, size);
    // The first line of a key counts: a later one is kept as a line and never read.
    if (const std::size_t hash = keyHash(section, key); findKey(section, key, hash) == None)
        keyIndex_.insert(hash, section, line);
}

void IniProfile::endSection() {
    Section& section = sections_.back();
    section.last = lines_.size();
    section.blank = section.last;
    while (section.blank > section.first && isBlankLine(view(lines_[section.blank - 1])))
        --section.blank;
}

void IniProfile::indexSection(std::size_t section) {
    const QStringView name = view(sections_[section].name);
    if (sections_[section].heading && sectionNamed(name) == None) // the first one counts
        sectionIndex_.insert(foldedHash(name), section, 0);
}

void IniProfile::reindex() {
    sectionIndex_.clear();
    keyIndex_.clear();
    lastName_.reset();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        sections_[s].keysIndexed = false;
        indexSection(s);
    }
}

void IniProfile::indexKeys(std::size_t s) const {
    const Section& section = sections_[s];
    if (section.keysIndexed)
        return;
    section.keysIndexed = true;
    keyIndex_.reserve(section.blank - section.first + section.added.size());
    for (std::size_t i = section.first; i < section.blank; ++i)
        indexKey(s, i);
    for (std::size_t i = 0; i < section.added.size(); ++i)
        indexKey(s, lines_.size() + i);
}

std::size_t IniProfile::addSection(const QString& name) {
    if (sections_.empty())
        sections_.emplace_back();
    Section added;
    added.headingText = write({}, QLatin1Char('['), name);
    text_.append(QLatin1Char(']'));
    ++added.headingText.size;
    added.name = {added.headingText.begin + 1, name.size()};
    added.heading = true;
    added.first = added.blank = added.last = lines_.size();
    sections_.push_back(std::move(added));
    const std::size_t found = sections_.size() - 1;
    sectionIndex_.insert(foldedHash(name), found, 0);
    lastName_ = name;
    lastFound_ = found;
    return found;
}

std::pair<QStringView, QStringView> IniProfile::keyAndValue(Text text) const {
    const QStringView line = view(text);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    const auto [first, last] = trimmedRange(line.left(equals));
    if (first == last)
        return {};
    return {line.sliced(first, last - first), valueAfter(line, equals)};
}

void IniProfile::reserve(qsizetype characters) {
    if (characters > text_.capacity() - text_.size())
        text_.reserve(text_.size() + characters);
}

IniProfile IniProfile::parse(QByteArrayView bytes) {
    IniProfile profile;
    profile.sections_.emplace_back();
    if (profile.problem_ = problemOf(bytes); !profile.problem_.isEmpty())
        return profile;
    if (bytes.startsWith(Utf8Mark)) {
        profile.encoding_ = Encoding::Utf8;
        profile.text_ = QString::fromUtf8(bytes.sliced(Utf8Mark.size()));
    } else if (bytes.startsWith(Utf16LEMark) || bytes.startsWith(Utf16BEMark)) {
        const bool little = bytes.startsWith(Utf16LEMark);
        profile.encoding_ = little ? Encoding::Utf16LE : Encoding::Utf16BE;
        profile.text_ = fromUtf16(bytes.sliced(2), little);
    } else {
        profile.text_ = fromWindows1252(bytes);
    }
    const QStringView text = profile.text_;
    const qsizetype size = text.size();
    // As many lines as line ends of the commoner kind (files use one kind), and no more
    // sections than lines or "[" (and the few a merge adds).
    const qsizetype lines =
        std::max(text.count(QLatin1Char('\n')), text.count(QLatin1Char('\r'))) + 1;
    profile.lines_.reserve(static_cast<std::size_t>(lines));
    profile.sections_.reserve(
        static_cast<std::size_t>(std::min(lines, text.count(QLatin1Char('['))) + 4));
    // The next CR and the next LF, each looked for again once the lines have passed it.
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    const auto next = [&text, size](QChar c, qsizetype& at, qsizetype from) {
        if (at != size && at < from) {
            at = text.indexOf(c, from);
            if (at < 0)
                at = size;
        }
    };
    qsizetype start = 0;
    while (start < size) {
        next(QLatin1Char('\r'), nextCr, start);
        next(QLatin1Char('\n'), nextLf, start);
        const qsizetype end = std::min(nextCr, nextLf);
        const QStringView line = text.sliced(start, end - start);
        const Text lineText{start, end - start};
        // CR LF, LF and CR alone each end a line.
        start = end + (end + 1 < size && text[end] == QLatin1Char('\r') &&
                               text[end + 1] == QLatin1Char('\n')
                           ? 2
                           : 1);
        if (const auto name = headingName(line)) {
            profile.endSection();
            Section& section = profile.sections_.emplace_back();
            section.name = {lineText.begin + name->first, name->second};
            section.heading = true;
            section.headingText = lineText;
            section.first = profile.lines_.size();
            continue;
        }
        profile.lines_.push_back(lineText);
    }
    profile.endSection();
    for (std::size_t s = 0; s < profile.sections_.size(); ++s)
        profile.indexSection(s);
    return profile;
}

QByteArray IniProfile::bytes() const {
    // Each section: its heading, its lines up to the blank ones at its end, the keys added
    // since, the blank lines.
    const auto walk = [this](auto&& line) {
        for (const Section& section : sections_) {
            if (section.heading)
                line(section.headingText);
            for (std::size_t i = section.first; i < section.blank; ++i)
                line(lines_[i]);
            for (const Text& added : section.added)
                line(added);
            for (std::size_t i = section.blank; i < section.last; ++i)
                line(lines_[i]);
        }
    };
    qsizetype size = 0;
    walk([&size](const Text& line) { size += line.size + 2; });
    if (encoding_ == Encoding::Windows1252 && QtPrivate::isAscii(text_) &&
        !text_.contains(QChar(0))) {
        // Every line is ASCII: its characters are its bytes, converted at once.
        const QByteArray latin1 = text_.toLatin1();
        QByteArray bytes(size, Qt::Uninitialized);
        char* out = bytes.data();
        walk([&latin1, &out](const Text& line) {
            out = std::copy_n(latin1.constData() + line.begin, line.size, out);
            *out++ = '\r';
            *out++ = '\n';
        });
        return bytes;
    }
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    walk([this, &out](const Text& line) {
        const QChar* from = text_.constData() + line.begin;
        out = std::copy(from, from + line.size, out);
        *out++ = QLatin1Char('\r');
        *out++ = QLatin1Char('\n');
    });
    switch (encoding_) {
    case Encoding::Windows1252:
        // A NUL read from a marked file would make this one no text: UTF-16 holds it.
        if (std::optional<QByteArray> bytes = toWindows1252Exactly(text);
            bytes && !bytes->contains('\0'))
            return *std::move(bytes);
        break; // characters the code page lacks: UTF-16 holds them all
    case Encoding::Utf8:
        if (QByteArray bytes = text.toUtf8(); QString::fromUtf8(bytes) == text)
            return Utf8Mark + bytes;
        break; // half a UTF-16 pair, read from another file: UTF-16 holds it
    case Encoding::Utf16LE:
        break;
    case Encoding::Utf16BE:
        return toUtf16(text, false);
    }
    return toUtf16(text, true);
}

bool IniProfile::hasSection(const QString& section) const {
    return findSection(section) != None;
}

std::optional<QString> IniProfile::value(const QString& section, const QString& key) const {
    const std::size_t found = findSection(section);
    const std::size_t line = found == None ? None : findKey(found, key, keyHash(found, key));
    if (line == None)
        return std::nullopt;
    return valueOf(view(lineAt(found, line))).toString();
}

QString IniProfile::readString(const QString& section, const QString& key,
                               const QString& fallback) const {
    const std::size_t found = findSection(section);
    const std::size_t line = found == None ? None : findKey(found, key, keyHash(found, key));
    if (line == None)
        return fallback;
    const QStringView value = valueOf(view(lineAt(found, line)));
    return value == fallback ? fallback : value.toString();
}

void IniProfile::writeString(const QString& section, const QString& key, const QString& value) {
    std::size_t found = findSection(section);
    if (found == None)
        found = addSection(section);
    writeKey(found, key, value);
}

void IniProfile::writeStrings(const QString& section, std::span<const QString> keys,
                              std::span<const QString> values) {
    const std::size_t count = std::min(keys.size(), values.size());
    qsizetype characters = section.size() + 2;
    for (std::size_t i = 0; i < count; ++i)
        characters += keys[i].size() + 1 + values[i].size();
    reserve(characters);
    std::size_t found = findSection(section);
    if (found == None)
        found = addSection(section);
    Section& in = sections_[found];
    in.added.reserve(in.added.size() + count);
    if (in.first == in.blank && in.added.empty()) {
        // Nothing to replace: each key is a new line, indexed when first looked up (the index
        // holds no key of the section yet).
        in.keysIndexed = false;
        for (std::size_t i = 0; i < count; ++i)
            in.added.push_back(write(keys[i], QLatin1Char('='), values[i]));
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        writeKey(found, keys[i], values[i]);
}

void IniProfile::writeKey(std::size_t found, const QString& key, const QString& value) {
    const std::size_t hash = keyHash(found, key);
    if (const std::size_t existing = findKey(found, key, hash); existing != None) {
        // The key keeps its spelling in the file; only the value changes.
        const QStringView line = view(lineAt(found, existing));
        const auto [begin, size] = keyOf(line);
        const Text spelling{lineAt(found, existing).begin + begin, size};
        lineAt(found, existing) = write(view(spelling), QLatin1Char('='), value);
        return;
    }
    std::vector<Text>& added = sections_[found].added;
    const Text text = write(key, QLatin1Char('='), value);
    added.push_back(text);
    const std::size_t line = lines_.size() + added.size() - 1;
    if (const auto [begin, size] = keyOf(view(text)); begin == 0 && size == key.size())
        keyIndex_.insert(hash, found, line); // not there, as findKey() said
    else
        indexKey(found, line); // a key with blanks or "=" in it, found as it reads back
}

void IniProfile::eraseSection(const QString& section) {
    std::erase_if(sections_, [&](const Section& candidate) {
        return candidate.heading && namesMatch(view(candidate.name), section);
    });
    reindex();
}

} // namespace kelmora
