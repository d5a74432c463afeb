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
//     Windows-1252 cannot hold (characters the code page lacks, or a NUL, which a text without
//     its mark may not hold) is written as UTF-16 (little endian) with its mark instead, so that
//     every character reads back as written;
//   - a text without a byte-order mark that holds NUL bytes (UTF-16 without its mark, or no text
//     at all) is no profile: problem() says so, and nothing is read from it.
//
// Unlike QSettings this escapes nothing and splits no value at commas, so a file reads back
// exactly what the other programs of this kind wrote into it. The text is decoded once and read
// in one pass; lines, keys and names are places in it, not copies. Look-ups and writes take
// constant time whatever the size of the file (an index of sections and keys), so merging a
// whole device into a large hand-made file is fast. The keys of a section are indexed when one
// of them is first looked up or written, so keys written into a new section, and sections that
// are never asked for, cost no index.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kelmora {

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
    // The same, `fallback` when there is none (a value that reads as `fallback` shares its text).
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

    // Sets `key` of `section` to `value` (see above for where it goes).
    void writeString(const QString& section, const QString& key, const QString& value);
    // Sets each key of `keys` of `section` to the value at the same place of `values`, as
    // writeString() does one after the other. The keys are different names. Into a section that
    // holds no line yet (a new one, or one just erased) the lines are written as they come.
    void writeStrings(const QString& section, std::span<const QString> keys,
                      std::span<const QString> values);
    // Removes every section of the name with every key in it (nothing when there is none).
    void eraseSection(const QString& section);
    bool hasSection(const QString& section) const;
    // Makes room for `characters` more characters of headings and lines (a key, "=" and its
    // value each) to be written at once.
    void reserve(qsizetype characters);
    // `value` as a file holds it so that value() reads it back: in quotes when it has blanks at
    // either end, which would be dropped (a value in quotes stays as it is: its quotes go).
    static QString kept(const QString& value);
    // Whether two section names or keys are the same name (without regard to case).
    static bool sameName(QStringView a, QStringView b);
    // Every line of the first section of the name that holds a key, in the order of the file,
    // with its key and value as value() reads them: one pass, for a reader that takes the whole
    // section. A later line of a key is visited as well; the first one counts.
    // `visit` is called as visit(QStringView key, QStringView value).
    template <typename Visit> void forEachKey(const QString& section, Visit&& visit) const {
        const std::size_t found = findSection(section);
        if (found == None)
            return;
        const auto line = [this, &visit](Text text) {
            if (const auto [key, value] = keyAndValue(text); !key.isEmpty())
                visit(key, value);
        };
        const Section& in = sections_[found];
        for (std::size_t i = in.first; i < in.blank; ++i)
            line(lines_[i]);
        for (const Text& added : in.added)
            line(added);
    }

private:
    // A stretch of text_.
    struct Text {
        qsizetype begin = 0;
        qsizetype size = 0;
    };
    struct Section {
        Text name; // empty for the lines before the first heading
        bool heading = false;
        Text headingText;
        // Its lines as read are lines_[first, last); from `blank` on they are the blank lines at
        // its end, which the keys written since (`added`) go before.
        std::size_t first = 0;
        std::size_t blank = 0;
        std::size_t last = 0;
        std::vector<Text> added;
        // Its keys are in keyIndex_ (they are indexed when first looked up or written).
        mutable bool keysIndexed = false;
    };
    static constexpr std::size_t None = std::size_t(-1);

    // An open-addressing table from names, found without regard to case, to places: the first
    // section of each name, or the first line of each key of a section.
    class Index {
    public:
        // Twelve bytes, so that the index of a large file stays small: a profile holds fewer
        // than 2^32 - 1 lines (parse() refuses a larger text).
        struct Slot {
            quint32 hash = 0;
            quint32 section = Free;
            quint32 line = 0;
        };
        static constexpr quint32 Free = quint32(-1);
        template <typename Same> const Slot* find(std::size_t hash, Same same) const;
        void insert(std::size_t hash, std::size_t section, std::size_t line);
        void reserve(std::size_t more); // room for `more` entries without growing
        void clear();

    private:
        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    QStringView view(Text text) const;
    // Line `line` of `section`: below lines_.size() a line as read, above it one added since.
    Text& lineAt(std::size_t section, std::size_t line);
    const Text& lineAt(std::size_t section, std::size_t line) const;
    std::size_t sectionNamed(QStringView name) const;   // the first section of the name, or None
    std::size_t findSection(const QString& name) const; // the same, remembering the last name
    // The line of `key` in `section` (`hash` its keyHash), or None.
    std::size_t findKey(std::size_t section, QStringView key, std::size_t hash) const;
    // Indexes the line when it holds the first key of its name in the section.
    void indexKey(std::size_t section, std::size_t line) const;
    // Sets `key` of section `found` to `value`.
    void writeKey(std::size_t found, const QString& key, const QString& value);
    // Indexes the keys of `section` unless they are.
    void indexKeys(std::size_t section) const;
    std::size_t addSection(const QString& name); // a new section at the end, its heading written
    void endSection(); // finds where the blank lines at the end of the last section start
    void indexSection(std::size_t section);
    void reindex();
    Text write(QStringView a, QChar b, QStringView c); // appended to text_
    // The key and the value of a line as value() reads them (an empty key when it has none).
    std::pair<QStringView, QStringView> keyAndValue(Text text) const;

    QString text_;            // the text as read, then the lines and headings written since
    std::vector<Text> lines_; // every line as read but headings, in the order of the file
    std::vector<Section> sections_;
    Index sectionIndex_;
    mutable Index keyIndex_;
    mutable std::optional<QString> lastName_; // the name findSection() was asked last
    mutable std::size_t lastFound_ = None;    // and what it gave
    Encoding encoding_ = Encoding::Windows1252;
    QString problem_;
};

} // namespace kelmora
