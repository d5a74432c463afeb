/*
 * Reads an INI profile from bytes into a list of sections that keep their lines verbatim, and
 * writes it back line for line with CR LF endings. parse() picks the encoding from a leading
 * byte-order mark, or else Windows-1252, and refuses unmarked text holding NUL bytes. It then
 * splits the text into lines, opens a Section at each heading and indexes each section's first key
 * lines and the first section of each folded name. value(), writeString() and eraseSection() go
 * through find(), which tries a one-entry cache before the section index. eraseSection() rebuilds
 * that index because positions shift, while writeString() only appends and extends it.
 */
#include "tools/IniProfile.h"

#include "ui/core/Windows1252.h"

#include <utility>

namespace {
// The blanks the profile functions drop around names and values (not the no-break space, which
// is a character of the code page like any other).
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    // Lines never hold line feeds, since parse splits at them; a line made only of these counts as
    // blank for closeTail.
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == '\r' || u == 0x1A;
}

// Only the characters isBlank accepts are cut from both ends, unlike QString::trimmed, which would
// also drop a no-break space: " a\t" gives "a", and a line of blanks gives an empty string.
QString trimmedBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// True for an empty line as well, since the loop then finds nothing.
bool isBlankLine(const QString& line) {
    for (const QChar c : line)
        if (!isBlank(c))
            return false;
    return true;
}

// The section name of a heading line ("[ Device Data ]" gives "Device Data"); nullopt when the
// line is no heading.
std::optional<QString> headingName(const QString& line) {
    // Any line whose first non-blank is "[" is a heading: "[abc" with no "]" names "abc", text
    // after "]" is ignored, and "[]" is a heading with an empty name.
    const QString trimmed = trimmedBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmedBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QString> keyOf(const QString& line) {
    // The first "=" splits the line, so "a=b=c" has key "a"; a line without "=", or with only
    // blanks before it as in "=x", is no key.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    const QString key = trimmedBlanks(line.left(equals));
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

// Section and key names are compared in case-folded form, so "Data" and "DATA" are the same name.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

// Two bytes make one UTF-16 code unit; with littleEndian the first is the low byte, so 41 00 reads
// as "A". Surrogate pairs pass through as two units.
QString fromUtf16(QByteArrayView bytes, bool littleEndian) {
    QString text;
    text.reserve(bytes.size() / 2 + 1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(littleEndian ? char16_t(data[i] | data[i + 1] << 8)
                                       : char16_t(data[i] << 8 | data[i + 1])));
    if (bytes.size() % 2 != 0)
        text.append(QChar(QChar::ReplacementCharacter)); // half a character at the end
    return text;
}

QByteArray toUtf16(const QString& text, bool littleEndian) {
    // The mark goes first, so the written bytes read back in the same byte order.
    QByteArray bytes = littleEndian ? Utf16LEMark : Utf16BEMark;
    bytes.reserve(bytes.size() + 2 * text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char low = static_cast<char>(u & 0xFF);
        const char high = static_cast<char>(u >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}
} // namespace

// A mark alone is enough: any of the three marks passes, and so do bytes with no NUL, including no
// bytes at all.
QString IniProfile::problemOf(QByteArrayView bytes) {
    if (bytes.startsWith(Utf8Mark) || bytes.startsWith(Utf16LEMark) ||
        bytes.startsWith(Utf16BEMark) || !bytes.contains('\0'))
        return {};
    return QStringLiteral("it holds NUL bytes, which are no text (a UTF-16 text needs its "
                          "byte-order mark)");
}

// The index stored is the line's position in lines before it is appended.
void IniProfile::Section::add(Line line) {
    if (line.key) {
        const QString folding = folded(*line.key);
        if (!keys.contains(folding)) // the first line of a key counts
            keys.insert(folding, lines.size());
    }
    lines.push_back(std::move(line));
}

// The moved lines hold only blanks and so no "=", so no indexed key line moves and the indexes in
// keys stay valid.
void IniProfile::Section::closeTail() {
    std::size_t end = lines.size();
    while (end > 0 && isBlankLine(lines[end - 1].text))
        --end;
    tail.assign(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(end)),
                std::make_move_iterator(lines.end()));
    lines.resize(end);
}

IniProfile IniProfile::parse(QByteArrayView bytes) {
    IniProfile profile;
    // Every parsed profile starts with a nameless section without heading for the lines before the
    // first heading; a refused profile keeps only that.
    profile.sections_.push_back({});
    QString text;
    if (bytes.startsWith(Utf8Mark)) {
        profile.encoding_ = Encoding::Utf8;
        text = QString::fromUtf8(bytes.sliced(Utf8Mark.size()));
    } else if (bytes.startsWith(Utf16LEMark) || bytes.startsWith(Utf16BEMark)) {
        const bool little = bytes.startsWith(Utf16LEMark);
        profile.encoding_ = little ? Encoding::Utf16LE : Encoding::Utf16BE;
        text = fromUtf16(bytes.sliced(2), little);
    } else if (profile.problem_ = problemOf(bytes); !profile.problem_.isEmpty()) {
        return profile;
    } else {
        text = fromWindows1252(bytes);
    }
    const qsizetype size = text.size();
    qsizetype start = 0;
    // Lines split at CR LF, LF or a lone CR: "a\r\nb\rc\n" gives "a", "b" and "c"; a final line
    // end starts no empty line, because start then passes size.
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        QString line = text.mid(start, end - start);
        // CR LF, LF and CR alone each end a line.
        start = end + (end + 1 < size && text[end] == QLatin1Char('\r') &&
                               text[end + 1] == QLatin1Char('\n')
                           ? 2
                           : 1);
        // Before a heading opens its section, the trailing blank lines of the section before move
        // into its tail, so keys added to it later go before them.
        if (const auto name = headingName(line)) {
            profile.sections_.back().closeTail();
            Section section;
            section.name = *name;
            section.heading = true;
            section.headingText = line;
            profile.sections_.push_back(std::move(section));
            continue;
        }
        // Only the first line of a key is indexed: a later one is kept as a line and never read.
        std::optional<QString> key = keyOf(line);
        profile.sections_.back().add({std::move(line), std::move(key)});
    }
    // The last section gets the same treatment, and only then are the sections indexed.
    profile.sections_.back().closeTail();
    profile.indexSections();
    return profile;
}

// Heading, lines and tail are written in that order, each line ending in CR LF, so a last line
// read without an end gains one.
QByteArray IniProfile::bytes() const {
    QString text;
    const auto append = [&text](const QString& line) {
        text += line;
        text += QLatin1String("\r\n");
    };
    for (const Section& section : sections_) {
        if (section.heading)
            append(section.headingText);
        for (const Line& line : section.lines)
            append(line.text);
        for (const Line& line : section.tail)
            append(line.text);
    }
    // Each encoding is kept only when decoding its bytes gives the same text back; a failed check
    // falls through to UTF-16 little-endian with its mark, as does a profile read as UTF-16LE.
    switch (encoding_) {
    case Encoding::Windows1252:
        if (QByteArray bytes = toWindows1252(text); fromWindows1252(bytes) == text)
            return bytes;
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

// Walking from the last section to the first lets the first section of a name overwrite later ones
// in the hash; lastFound_ is cleared because positions may have moved.
void IniProfile::indexSections() {
    sectionIndex_.clear();
    lastFound_ = NoSection;
    for (std::size_t i = sections_.size(); i-- > 0;)
        if (sections_[i].heading)
            sectionIndex_.insert(folded(sections_[i].name), i); // the first one stays
}

const IniProfile::Section* IniProfile::find(const QString& section) const {
    // Keys come in runs of one section: the section found last is asked first.
    if (lastFound_ < sections_.size() &&
        sections_[lastFound_].name.compare(section, Qt::CaseInsensitive) == 0)
        return &sections_[lastFound_];
    // The hash holds only headed sections, so the nameless leading section is never found, even
    // for an empty name.
    const auto found = sectionIndex_.constFind(folded(section));
    if (found == sectionIndex_.cend())
        return nullptr;
    lastFound_ = *found;
    return &sections_[*found];
}

IniProfile::Section* IniProfile::find(const QString& section) {
    // The non-const form shares the same look-up, cache included.
    return const_cast<Section*>(std::as_const(*this).find(section));
}

bool IniProfile::hasSection(const QString& section) const {
    return find(section) != nullptr;
}

QString IniProfile::valueOf(const QString& line) {
    // Everything after the first "=" is the value, and a pair of equal quotes around it is
    // dropped: 'x' gives x, but a value with ' at one end and " at the other keeps both.
    QString value = trimmedBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> IniProfile::value(const QString& section, const QString& key) const {
    const Section* found = find(section);
    if (!found)
        return std::nullopt;
    // Only the first line of the key counts, as Section::add indexed it.
    const auto line = found->keys.constFind(folded(key));
    if (line == found->keys.cend())
        return std::nullopt;
    return valueOf(found->lines[*line].text);
}

QString IniProfile::readString(const QString& section, const QString& key,
                               const QString& fallback) const {
    return value(section, key).value_or(fallback);
}

void IniProfile::writeString(const QString& section, const QString& key, const QString& value) {
    Section* found = find(section);
    if (!found) {
        // A default-constructed profile has no sections; the nameless one is added first so every
        // profile starts as parse makes it.
        if (sections_.empty())
            sections_.push_back({});
        Section added;
        added.name = section;
        added.heading = true;
        added.headingText = QLatin1Char('[') + section + QLatin1Char(']');
        sections_.push_back(std::move(added));
        // The new section is appended, so no position shifts and the index is extended rather than
        // rebuilt; push_back may move the sections, so found is taken afresh.
        sectionIndex_.insert(folded(section), sections_.size() - 1);
        found = &sections_.back();
    }
    if (const auto at = found->keys.constFind(folded(key)); at != found->keys.cend()) {
        // The key keeps its spelling in the file; only the value changes.
        Line& line = found->lines[*at];
        // The line is rebuilt from the trimmed key, so blanks around "=" and any quotes of the old
        // value are gone, and the new value is written as it stands, unquoted.
        line.text = *line.key + QLatin1Char('=') + value;
        return;
    }
    // A new key goes to the end of lines, which closeTail keeps before the blank tail, so it lands
    // after the last non-blank line.
    found->add({key + QLatin1Char('=') + value, key});
}

// Only headed sections match, so the nameless leading section always stays; every section of the
// name goes, and the index is rebuilt since positions shift.
void IniProfile::eraseSection(const QString& section) {
    const QString name = folded(section);
    std::erase_if(sections_, [&name](const Section& candidate) {
        return candidate.heading && folded(candidate.name) == name;
    });
    indexSections();
}
