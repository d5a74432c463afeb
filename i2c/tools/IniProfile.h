#pragma once
// An INI file handled the way the system's private profile functions handle one, key by key:
//
//   - sections "[name]" and keys "key=value", one a line; names are found without regard to case;
//     blanks around a section name, a key and a value are dropped when read;
//   - a value in a matching pair of quotes ('...' or "...") is read without them;
//   - the first section of a name and the first key of a name in it count; lines that are no key
//     (comments, blank lines, foreign text) stay as they are;
//   - writing a key that exists replaces its line in place; a new key goes after the last line
//     of its section that is not blank; a new section goes at the end of the file;
//   - erasing a section removes its heading and every line of it;
//   - the text is Windows-1252; lines end with CR LF when written, LF alone is read as well.
//
// Unlike QSettings this escapes nothing and splits no value at commas, so a file reads back
// exactly what the other programs of this kind wrote into it.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class IniProfile {
public:
    IniProfile() = default;
    // The profile as `bytes` hold it.
    static IniProfile parse(QByteArrayView bytes);
    // The profile as bytes.
    QByteArray bytes() const;

    // The value of `key` in `section`; nullopt when there is none.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

    // Sets `key` of `section` to `value` (see above for where it goes).
    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes the section with every key in it (nothing when there is none).
    void eraseSection(const QString& section);
    bool hasSection(const QString& section) const;

private:
    struct Line {
        QString text;               // the line as it stands (without its end)
        std::optional<QString> key; // the key, trimmed, when the line is one
    };
    struct Section {
        QString name; // empty for the lines before the first heading
        bool heading = false;
        QString headingText;
        std::vector<Line> lines;
        // The first line of each key (folded case), made when a key is first looked up.
        mutable QHash<QString, std::size_t> keys;
        mutable bool indexed = false;
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    static QString valueOf(const QString& line);
    // The line of `key` in `section`; nullopt when there is none.
    static std::optional<std::size_t> lineOf(const Section& section, const QString& key);

    std::vector<Section> sections_;
};
