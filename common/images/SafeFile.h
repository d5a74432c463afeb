#pragma once
// Saving and reading files so that nothing is lost and nothing hangs. Every writer of both
// programs and of the tools saves through SafeFile::Writer (or SafeFile::save), every file reader
// reads through SafeFile::read.
//
// Saving: the new contents go to a temporary file beside the target, which replaces the target
// only after every byte was written and flushed. Until then the old file stays as it was; a write
// that fails part-way (a full disk, a file size limit) makes the save fail with a message that
// names the file and the reason. (QSaveFile alone does not do this: its commit() succeeds after a
// buffered write failed when the buffer is flushed only by commit() itself.)
//
// Reading: only a regular file is read (never a pipe, a device or a folder, which could block or
// never end), and only when it is no larger than the reader can use; such files are refused
// before any byte is read. Opening never blocks on a pipe.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace SafeFile {

struct Outcome {
    bool ok = false;
    QString message; // on failure: "<file> was not saved: <reason>"
};

// "<file name> was not saved: <reason>" (the name without its folder).
QString notSavedText(const QString& path, const QString& reason);
// "<file name> was not opened: <reason>": how every reader refuses a file.
QString notOpenedText(const QString& path, const QString& reason);
// "<file name> is damaged: <reason>": how a reader reports a file it read but found damaged.
QString damagedText(const QString& path, const QString& reason);
// One of the texts above with the file named by `path` as given instead of by its name: a tool
// on the command line names what its user typed.
QString namingPath(const QString& text, const QString& path);

class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer(); // discards the new contents unless commit() succeeded
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Appends bytes; false once anything has failed (later writes are then ignored).
    bool write(QByteArrayView bytes);
    bool failed() const { return !reason_.isEmpty(); }

    // Flushes and replaces the target; the target is untouched unless this succeeds.
    Outcome commit();
    // Discards the new contents with `reason` as the failure.
    Outcome cancel(const QString& reason);

private:
    void fail(const QString& reason);

    static constexpr qint64 kWritebackBytes = qint64{4} << 20;

    QString path_;
    QSaveFile file_;
    QString reason_;
    qint64 unsynced_ = 0;
    bool committed_ = false;
};

// Writes `bytes` as the whole contents of `path`.
Outcome save(const QString& path, QByteArrayView bytes);

enum class ReadFailure {
    None,
    CannotOpen,     // missing, no access, or not openable as asked
    NotRegularFile, // a folder, a pipe, a device, a socket
    TooLarge,       // larger than the reader accepts
    ReadFailed,     // an I/O error while reading
};

enum class Access {
    ReadOnly,
    ReadWrite, // opened for reading and writing (never created, never changed)
};

struct Contents {
    ReadFailure failure = ReadFailure::None;
    QByteArray bytes;
    QString reason;  // the system's text, or why the file was refused
    QString message; // "<file> was not opened: <reason>"
    bool ok() const { return failure == ReadFailure::None; }
};

// Reads the whole of a regular file of at most `maxBytes` bytes; refuses anything else before
// reading it. Never allocates more than the file's size (at most `maxBytes`).
Contents read(const QString& path, qint64 maxBytes, Access access = Access::ReadOnly);

struct Head {
    ReadFailure failure = ReadFailure::None;
    qint64 fileSize = 0;  // the file's size when it was opened
    qint64 bytesRead = 0; // into the buffer: the file's size or the buffer's, the smaller
    QString reason;
    QString message;
    bool ok() const { return failure == ReadFailure::None; }
};

struct Opened {
    ReadFailure failure = ReadFailure::None;
    qint64 fileSize = 0; // the file's size when it was opened
    QString reason;
    QString message; // "<file> was not opened: <reason>"
    bool ok() const { return failure == ReadFailure::None; }
};

// Opens a regular file of at most `maxBytes` bytes into `file` for a reader that takes it a piece
// at a time (a file larger than memory should hold); refuses as read() does, before any byte is
// read. `file` is open only when the result is ok(), unbuffered: each read brings what the file
// holds at that moment.
Opened open(const QString& path, qint64 maxBytes, QFile& file);

// Reads a file opened by open() through a buffer of `bufferBytes` (at least 64 KB), so that a
// reader that takes a page or a block at a time makes one read of the file per buffer.
class BufferedReader {
public:
    static constexpr qint64 kBufferBytes = qint64{1} << 16;
    explicit BufferedReader(QFile& file, qint64 bufferBytes = kBufferBytes);
    // Up to `max` bytes into `out`: fewer only where the file ends or fails (file.error() says
    // which); -1 when it failed before giving any.
    qint64 read(char* out, qint64 max);

private:
    QFile& file_;
    QByteArray buffer_;
    qint64 at_ = 0;   // the next byte of the buffer to give
    qint64 have_ = 0; // the bytes the buffer holds
};

// Reads the start of a regular file of at most `maxBytes` bytes straight into `buffer`, which
// the caller owns (no copy, no allocation); refuses as read() does. On a failure the buffer may
// hold part of the file.
Head readHead(const QString& path, qint64 maxBytes, char* buffer, qint64 capacity,
              Access access = Access::ReadOnly);

// Reads a regular file of at most `maxBytes` bytes in pieces of at most `pieceBytes`, handing
// each to `take` in order, so that the file is never whole in memory; refuses as read() does,
// before reading. `take` returns false to stop reading (the result is then ok). A file that grew
// beyond `maxBytes` while it was read fails as TooLarge after some pieces were taken.
Head readPieces(const QString& path, qint64 maxBytes,
                const std::function<bool(QByteArrayView piece)>& take,
                Access access = Access::ReadOnly, qint64 pieceBytes = qint64{1} << 20);

} // namespace SafeFile
