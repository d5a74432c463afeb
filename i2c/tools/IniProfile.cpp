#include "tools/IniProfile.h"

#include "ui/core/Windows1252.h"

namespace {
// The blanks the profile functions drop around names and values (not the no-break space, which
// is a character of the code page like any other).
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == '\r' || u == 0x1A;
}

QString trimmedBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The section name of a heading line ("[ Device Data ]" gives "Device Data"); nullopt when the
// line is no heading.
std::optional<QString> headingName(const QString& line) {
    const QString trimmed = trimmedBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmedBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QString> keyOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    const QString key = trimmedBlanks(line.left(equals));
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniProfile IniProfile::parse(QByteArrayView bytes) {
    IniProfile profile;
    profile.sections_.push_back({});
    const QString text = fromWindows1252(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        start = end + 1;
        if (const auto name = headingName(line)) {
            profile.sections_.push_back({*name, true, line, {}, {}, false});
            continue;
        }
        profile.sections_.back().lines.push_back({line, keyOf(line)});
    }
    return profile;
}

QByteArray IniProfile::bytes() const {
    QString text;
    for (const Section& section : sections_) {
        if (section.heading)
            text += section.headingText + QLatin1String("\r\n");
        for (const Line& line : section.lines)
            text += line.text + QLatin1String("\r\n");
    }
    return toWindows1252(text);
}

IniProfile::Section* IniProfile::find(const QString& section) {
    for (Section& candidate : sections_)
        if (candidate.heading && sameName(candidate.name, section))
            return &candidate;
    return nullptr;
}

const IniProfile::Section* IniProfile::find(const QString& section) const {
    return const_cast<IniProfile*>(this)->find(section);
}

bool IniProfile::hasSection(const QString& section) const {
    return find(section) != nullptr;
}

QString IniProfile::valueOf(const QString& line) {
    QString value = trimmedBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<std::size_t> IniProfile::lineOf(const Section& section, const QString& key) {
    if (!section.indexed) {
        section.keys.clear();
        // From the last line up, so that the first line of a key is the one kept.
        for (std::size_t i = section.lines.size(); i-- > 0;)
            if (section.lines[i].key)
                section.keys.insert(section.lines[i].key->toCaseFolded(), i);
        section.indexed = true;
    }
    const auto found = section.keys.constFind(key.toCaseFolded());
    if (found == section.keys.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> IniProfile::value(const QString& section, const QString& key) const {
    const Section* found = find(section);
    if (!found)
        return std::nullopt;
    if (const auto line = lineOf(*found, key))
        return valueOf(found->lines[*line].text);
    return std::nullopt;
}

QString IniProfile::readString(const QString& section, const QString& key,
                               const QString& fallback) const {
    return value(section, key).value_or(fallback);
}

void IniProfile::writeString(const QString& section, const QString& key, const QString& value) {
    Section* found = find(section);
    if (!found) {
        if (sections_.empty())
            sections_.push_back({});
        sections_.push_back(
            {section, true, QLatin1Char('[') + section + QLatin1Char(']'), {}, {}, false});
        found = &sections_.back();
    }
    if (const auto at = lineOf(*found, key)) {
        // The key keeps its spelling in the file; only the value changes.
        Line& line = found->lines[*at];
        line.text = *line.key + QLatin1Char('=') + value;
        return;
    }
    std::size_t at = found->lines.size();
    while (at > 0 && trimmedBlanks(found->lines[at - 1].text).isEmpty())
        --at;
    found->lines.insert(found->lines.begin() + static_cast<std::ptrdiff_t>(at),
                        Line{key + QLatin1Char('=') + value, key});
    if (at + 1 == found->lines.size())
        found->keys.insert(key.toCaseFolded(), at); // nothing moved
    else
        found->indexed = false; // lines moved: index again at the next look-up
}

void IniProfile::eraseSection(const QString& section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (it->heading && sameName(it->name, section)) {
            sections_.erase(it);
            return;
        }
}
