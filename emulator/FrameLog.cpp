/*
 * Keeps transfer records in a bounded, mutex-guarded deque and, when a file is set, appends each
 * record's text line to that file as it arrives. record() is the only place records enter either
 * sink: it formats with line(), writes and flushes the file, then trims the deque to limit_.
 * Readers get copies made under the same lock, so they never see a half-added record.
 */
#include "emulator/FrameLog.h"

#include <cerrno>
#include <cstring>

FrameLog::~FrameLog() {
    if (file_)
        std::fclose(file_);
}

bool FrameLog::setFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The old file is closed before the new one is opened, so a failed open leaves no file at all.
    // path_ is kept only while a file is open, and record() uses it in its error message. An empty
    // path returns true because it only closes.
    if (file_)
        std::fclose(file_);
    file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    path_ = file_ ? path : std::string();
    return path.empty() || file_ != nullptr;
}

void FrameLog::setMemoryLimit(std::size_t records) {
    std::lock_guard lock(mutex_);
    limit_ = records;
    while (records_.size() > limit_)
        records_.pop_front();
}

void FrameLog::record(int adapter, TransferDirection direction, std::span<const std::uint8_t> bytes,
                      KitStatus status, const std::string& statusText, std::uint32_t asked,
                      std::uint32_t timeoutMs) {
    std::lock_guard lock(mutex_);
    // With no memory kept and no file open there is nothing to do, so the record is not even
    // built.
    if (limit_ == 0 && !file_)
        return;
    FrameRecord entry{adapter, direction, {bytes.begin(), bytes.end()}, asked, status, statusText};
    entry.timeoutMs = timeoutMs;
    if (file_) {
        const std::string text = line(entry) + '\n';
        // errno is cleared so a stale value is not reported as the cause. A failure that sets no
        // errno prints "write error".
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
            std::fflush(file_) != 0) {
            // Lines written after a lost one would hide the gap: say so once and stop.
            const int error = errno;
            std::fclose(file_);
            file_ = nullptr;
            std::fprintf(stderr,
                         "simulator: the frame log %s could not be written (%s); later transfers "
                         "are not logged\n",
                         path_.c_str(), error != 0 ? std::strerror(error) : "write error");
        }
    }
    if (limit_ == 0)
        return;
    // Dropping the oldest record before the push keeps the deque at limit_. A lower limit set
    // later is applied by setMemoryLimit().
    if (records_.size() >= limit_)
        records_.pop_front();
    records_.push_back(std::move(entry));
}

std::vector<FrameRecord> FrameLog::records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

std::vector<std::vector<std::uint8_t>> FrameLog::outFrames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::vector<std::uint8_t>> frames;
    for (const FrameRecord& entry : records_)
        if (entry.direction == TransferDirection::Out)
            frames.push_back(entry.bytes);
    return frames;
}

void FrameLog::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::string FrameLog::line(const FrameRecord& record) {
    static const char digits[] = "0123456789ABCDEF";
    static const char* const names[] = {"OUT", "IN", "CTRL"};
    // names follows the enum order Out, In, Control. The count is the number of bytes moved, not
    // `asked`: an IN transfer of 00 7F gives "IN 2 00 7F".
    std::string text = names[static_cast<int>(record.direction)];
    text += ' ';
    text += std::to_string(record.bytes.size());
    text.reserve(text.size() + record.bytes.size() * 3 + 32);
    for (const std::uint8_t byte : record.bytes) {
        text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    if (record.status != KitSuccess)
        text += " [" + record.statusText + "]";
    return text;
}
