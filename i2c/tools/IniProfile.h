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
//   - erasing a section removes its heading and every line of it, in every section of that name;
//   - lines end with CR LF, LF or CR alone when read, and with CR LF when written;
//   - the text is Windows-1252, or UTF-8 or UTF-16 (either byte order) after its byte-order mark;
//     the profile is written back in the encoding it was read in, with its mark. A text
//     Windows-1252 cannot hold (characters the code page lacks) is written as UTF-8 with its mark
//     instead, so that every character reads back as written;
//   - a text without a byte-order mark that holds NUL bytes (UTF-16 without its mark, or no text
//     at all) is no profile: problem() says so, and nothing is read from it.
//
// Unlike QSettings this escapes nothing and splits no value at commas, so a file reads back
// exactly what the other programs of this kind wrote into it. Look-ups and writes take constant
// time whatever the size of the file (an index of sections and keys), so merging a whole device
// into a large hand-made file is fast.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class IniProfile {
public:
    enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

    IniProfile() = default;
    // The profile as `bytes` hold it.
    static IniProfile parse(QByteArrayView bytes);
    // The profile as bytes.
    QByteArray bytes() const;

    // Why the bytes given to parse() are no profile (empty when they are one).
    const QString& problem() const { return problem_; }
    // The same for `bytes`, without reading them.
    static QString problemOf(QByteArrayView bytes);
    Encoding encoding() const { return encoding_; }

    // The value of `key` in `section`; nullopt when there is none.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

    // Sets `key` of `section` to `value` (see above for where it goes).
    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes every section of the name with every key in it (nothing when there is none).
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
        std::vector<Line> lines;          // up to the last line that is not blank
        std::vector<Line> tail;           // the blank lines after it, which new keys go before
        QHash<QString, std::size_t> keys; // the first line of each key (folded case)

        void add(Line line);
        void closeTail(); // moves the blank lines at the end of `lines` into `tail`
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    void indexSections();
    static QString valueOf(const QString& line);

    std::vector<Section> sections_;
    QHash<QString, std::size_t> sectionIndex_; // the first section of each name (folded case)
    static constexpr std::size_t NoSection = std::size_t(-1);
    mutable std::size_t lastFound_ = NoSection; // the section find() gave last (a first one)
    Encoding encoding_ = Encoding::Windows1252;
    QString problem_;
};
