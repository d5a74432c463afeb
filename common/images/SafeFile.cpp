/*
 * Saves and reads files through Qt. Writer writes through a file that takes effect only at
 * commit(); the first failure is kept, later writes are refused, and commit() cancels if anything
 * failed. Every reader first goes through openRegularFile, which refuses anything not a regular
 * file, or larger than maxBytes, before a byte is read. open() hands an unbuffered file to the
 * caller, readHead reads a prefix into a caller buffer, readPieces streams pieces to a callback,
 * and read() loads the whole file. Failures come back as a ReadFailure, a reason and a full
 * message from notOpenedText.
 */
#include "images/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#ifndef _GNU_SOURCE
#define _GNU_SOURCE // sync_file_range
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeFile {

namespace {

// A path with no file name part, such as one ending in a separator, is shown whole.
QString fileName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString notRegularReason() {
    return QStringLiteral("it is not a regular file (a folder, a device or a pipe)");
}

QString tooLargeReason(qint64 size, qint64 maxBytes) {
    return QStringLiteral("it holds %1 bytes, more than the %2 bytes a file of this kind can "
                          "hold")
        .arg(size)
        .arg(maxBytes);
}

// The reason of a failed write: the system's error, which Qt does not keep for a write that
// stopped part-way ("Unknown error"), else Qt's text.
QString writeFailure(int error, const QFileDevice& file) {
    return error != 0 ? qt_error_string(error) : file.errorString();
}

} // namespace

QString notSavedText(const QString& path, const QString& reason) {
    return QStringLiteral("%1 was not saved: %2").arg(fileName(path), reason);
}

Writer::Writer(const QString& path) : path_(path), file_(path) {
    // An open failure is only recorded: later write() calls return false and commit() cancels with
    // this reason.
    if (!file_.open(QIODevice::WriteOnly))
        fail(file_.errorString());
}

Writer::~Writer() {
    if (!committed_ && file_.isOpen())
        file_.cancelWriting(); // QSaveFile removes the temporary file when it is destroyed
}

// The first reason wins, so a later failure, such as a cancel, does not hide the cause. An empty
// reason is replaced so that a reason is still recorded.
void Writer::fail(const QString& reason) {
    if (reason_.isEmpty())
        reason_ = reason.isEmpty() ? QStringLiteral("write error") : reason;
}

bool Writer::write(QByteArrayView bytes) {
    if (failed())
        return false;
    if (bytes.isEmpty())
        return true;
    // errno is cleared so writeFailure sees only this write's error; 0 falls back to Qt's text.
    errno = 0;
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        fail(writeFailure(errno, file_));
        return false;
    }
    // Counts bytes written since the last writeback start; on platforms without sync_file_range it
    // is only reset.
    unsynced_ += bytes.size();
    if (unsynced_ >= kWritebackBytes) {
        // Start writing back what is there now, so that the sync before the file replaces the old
        // one finds little left to do and a large file is saved about as fast as written.
#ifdef Q_OS_LINUX
        ::sync_file_range(file_.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        unsynced_ = 0;
    }
    return true;
}

Outcome Writer::commit() {
    // Flush first: a write that fails while commit() flushes the buffer does not make it fail.
    errno = 0;
    // errno is reset above for the same reason as in write(). Flushing is skipped when a failure
    // is already known, since that write has already failed.
    if (!failed() && !file_.flush())
        fail(writeFailure(errno, file_));
    if (failed())
        return cancel(reason_);
    if (!file_.commit()) {
        // The reason is recorded before the message is built, so notSavedText reports this commit
        // failure unless an earlier one was kept.
        fail(file_.errorString());
        return {false, notSavedText(path_, reason_)};
    }
    // Setting this keeps the destructor from cancelling a committed file.
    committed_ = true;
    return {true, {}};
}

Outcome Writer::cancel(const QString& reason) {
    // Through fail(), an earlier failure's reason takes precedence over `reason`.
    fail(reason);
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit(); // refuses, and removes the temporary file now
    }
    return {false, notSavedText(path_, reason_)};
}

Outcome save(const QString& path, QByteArrayView bytes) {
    Writer writer(path);
    // The result is ignored here because commit() sees the recorded failure and cancels with its
    // reason.
    writer.write(bytes);
    return writer.commit();
}

QString namingPath(const QString& text, const QString& path) {
    const QString name = fileName(path);
    // Puts the full path in place of a leading file name. For example, text "a.bin was not saved:
    // x" with path "/d/a.bin" gives "/d/a.bin was not saved: x"; text not starting with the name
    // is returned as is.
    return text.startsWith(name) ? path + text.mid(name.size()) : text;
}

QString notOpenedText(const QString& path, const QString& reason) {
    return QStringLiteral("%1 was not opened: %2").arg(fileName(path), reason);
}

QString damagedText(const QString& path, const QString& reason) {
    return QStringLiteral("%1 is damaged: %2").arg(fileName(path), reason);
}

namespace {

// Opens a regular file of at most maxBytes for reading into `file` (its size in `size`), or says
// why not in `failure` and `reason`.
bool openRegularFile(const QString& path, qint64 maxBytes, Access access, QFile& file, qint64& size,
                     ReadFailure& failure, QString& reason, bool unbuffered = false) {
    const auto refuse = [&](ReadFailure f, const QString& why) {
        failure = f;
        reason = why;
        return false;
    };
    QIODevice::OpenMode mode =
        access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (unbuffered)
        mode |= QIODevice::Unbuffered;
#ifdef Q_OS_UNIX
    // Open without blocking (a pipe would wait for a writer) and look at what was opened.
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    // stat runs before opening so that a FIFO or device is refused without an open. The fstat
    // below checks what was actually opened, in case the path changed in between.
    if (::stat(encoded.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse(ReadFailure::NotRegularFile, notRegularReason());
    const int flags =
        (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = ::open(encoded.constData(), flags);
    if (fd < 0)
        return refuse(ReadFailure::CannotOpen, qt_error_string(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(ReadFailure::NotRegularFile, notRegularReason());
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return refuse(ReadFailure::TooLarge, tooLargeReason(st.st_size, maxBytes));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(ReadFailure::CannotOpen, file.errorString());
    }
    size = st.st_size;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(ReadFailure::NotRegularFile, notRegularReason());
    file.setFileName(path);
    // ExistingOnly keeps ReadWrite access from creating a missing file.
    if (!file.open(mode | QIODevice::ExistingOnly))
        return refuse(ReadFailure::CannotOpen, file.errorString());
    // A pipe or device found only after opening is still refused here.
    if (file.isSequential())
        return refuse(ReadFailure::NotRegularFile, notRegularReason());
    size = file.size();
    if (size > maxBytes)
        return refuse(ReadFailure::TooLarge, tooLargeReason(size, maxBytes));
#endif
    return true;
}

// Reads until `buffer` is full or the file ends; the count, or -1.
qint64 readFully(QFile& file, char* buffer, qint64 capacity) {
    qint64 have = 0;
    // read() may return fewer bytes than asked, so reading goes on until the buffer is full or
    // read() returns 0.
    while (have < capacity) {
        const qint64 got = file.read(buffer + have, capacity - have);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        have += got;
    }
    return have;
}

} // namespace

Opened open(const QString& path, qint64 maxBytes, QFile& file) {
    Opened o;
    // The final `true` opens the file unbuffered; on success fileSize holds the size at opening.
    if (!openRegularFile(path, maxBytes, Access::ReadOnly, file, o.fileSize, o.failure, o.reason,
                         true))
        o.message = notOpenedText(path, o.reason);
    return o;
}

BufferedReader::BufferedReader(QFile& file, qint64 bufferBytes)
    : file_(file), buffer_(std::max(bufferBytes, kBufferBytes), Qt::Uninitialized) {}

qint64 BufferedReader::read(char* out, qint64 max) {
    qint64 given = 0;
    while (given < max) {
        if (at_ == have_) {
            const qint64 got = file_.read(buffer_.data(), buffer_.size());
            if (got <= 0)
                return given == 0 && got < 0 ? -1 : given;
            at_ = 0;
            have_ = got;
        }
        const qint64 n = std::min(max - given, have_ - at_);
        std::copy_n(buffer_.constData() + at_, n, out + given);
        at_ += n;
        given += n;
    }
    return given;
}

Head readHead(const QString& path, qint64 maxBytes, char* buffer, qint64 capacity, Access access) {
    Head h;
    QFile file;
    if (!openRegularFile(path, maxBytes, access, file, h.fileSize, h.failure, h.reason)) {
        h.message = notOpenedText(path, h.reason);
        return h;
    }
    // At most the file's size at opening is read: a 10-byte file with a 4096-byte buffer reads 10.
    h.bytesRead = readFully(file, buffer, std::min(capacity, h.fileSize));
    if (h.bytesRead < 0) {
        h.failure = ReadFailure::ReadFailed;
        h.reason = file.errorString();
        h.message = notOpenedText(path, h.reason);
        h.bytesRead = 0;
    }
    return h;
}

Head readPieces(const QString& path, qint64 maxBytes,
                const std::function<bool(QByteArrayView piece)>& take, Access access,
                qint64 pieceBytes) {
    Head h;
    QFile file;
    if (!openRegularFile(path, maxBytes, access, file, h.fileSize, h.failure, h.reason)) {
        h.message = notOpenedText(path, h.reason);
        return h;
    }
    const auto refuse = [&](ReadFailure failure, const QString& reason) {
        h.failure = failure;
        h.reason = reason;
        h.message = notOpenedText(path, reason);
        return h;
    };
    // A pieceBytes below 1 is raised to 1, so each read can make progress.
    QByteArray piece(std::max<qint64>(1, pieceBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 got = readFully(file, piece.data(), piece.size());
        if (got < 0)
            return refuse(ReadFailure::ReadFailed, file.errorString());
        if (got == 0)
            return h;
        h.bytesRead += got;
        // The running total is checked again because the file may have grown after it was opened;
        // pieces already given to `take` stay taken.
        if (h.bytesRead > maxBytes)
            return refuse(ReadFailure::TooLarge, tooLargeReason(h.bytesRead, maxBytes));
        // A false from `take` ends the read without a failure.
        if (!take(QByteArrayView(piece.constData(), got)))
            return h;
        // readFully returns a short count only at end of file.
        if (got < piece.size())
            return h; // the file ended
    }
}

Contents read(const QString& path, qint64 maxBytes, Access access) {
    Contents c;
    const auto refuse = [&](ReadFailure failure, const QString& reason) {
        c.failure = failure;
        c.reason = reason;
        c.message = notOpenedText(path, reason);
        c.bytes.clear();
        return c;
    };
    QFile file;
    qint64 size = 0;
    ReadFailure failure = ReadFailure::None;
    QString reason;
    if (!openRegularFile(path, maxBytes, access, file, size, failure, reason))
        return refuse(failure, reason);
    // Read what the file held when it was opened; should it have grown since, read on only up
    // to the limit.
    c.bytes = QByteArray(size, Qt::Uninitialized);
    qint64 have = readFully(file, c.bytes.data(), size);
    if (have < 0)
        return refuse(ReadFailure::ReadFailed, file.errorString());
    // When the buffer is full, one probe byte tests whether the file grew. Growth doubles the
    // buffer or adds 4096 bytes, capped at maxBytes + 1 so one byte over the limit shows. For
    // example, size 100 with maxBytes 1000 grows to min(1001, 4196) = 1001.
    for (;;) {
        if (have == c.bytes.size()) {
            char probe = 0;
            const qint64 more = file.read(&probe, 1);
            if (more < 0)
                return refuse(ReadFailure::ReadFailed, file.errorString());
            if (more == 0)
                break;
            if (have + 1 > maxBytes)
                return refuse(ReadFailure::TooLarge, tooLargeReason(have + 1, maxBytes));
            c.bytes.resize(std::min(maxBytes + 1, std::max<qint64>(2 * have, have + 4096)));
            c.bytes[have++] = probe;
            continue;
        }
        const qint64 got = file.read(c.bytes.data() + have, c.bytes.size() - have);
        if (got < 0)
            return refuse(ReadFailure::ReadFailed, file.errorString());
        if (got == 0) {
            // The file shrank, so only the bytes read so far are kept.
            c.bytes.truncate(have); // the file shrank
            break;
        }
        have += got;
    }
    // Reads into a buffer of maxBytes + 1 can reach one byte over the limit, which is refused
    // here.
    if (have > maxBytes)
        return refuse(ReadFailure::TooLarge, tooLargeReason(have, maxBytes));
    c.bytes.truncate(have);
    return c;
}

} // namespace SafeFile
