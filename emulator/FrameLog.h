#pragma once
// Record of every transfer the simulated kit moves: kept in memory for tests (the newest 100,000
// unless setMemoryLimit() says otherwise; the programs keep none) and, when a file is named,
// appended to it as one line per transfer: direction, length, bytes in hex, e.g.
//   OUT 9 01 40 00 01 00 01 A0 A1 05
//   IN 2 00 7F
// A transfer the kit failed ends its line with the kit's status text in brackets:
//   IN 0 [time-out]
// When a line cannot be written (a full disk, a file size limit), the log says so once on
// standard error, naming the file and the reason, and writes no further lines to that file.

#include "link/UsbKit.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

enum class TransferDirection { Out, In, Control };

struct FrameRecord {
    int adapter = 0; // the kit's adapter id
    TransferDirection direction = TransferDirection::Out;
    std::vector<std::uint8_t> bytes; // the bytes moved
    std::uint32_t asked = 0;         // the length the transfer asked for
    KitStatus status = KitSuccess;
    std::string statusText;      // empty on success
    std::uint32_t timeoutMs = 0; // the time-out the transfer was given (bulk transfers)
};

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Appends every later transfer to `path` (created when missing); an empty path stops that.
    // False when the file cannot be opened.
    bool setFile(const std::string& path);
    // Records kept in memory at the most (the oldest go first); 0 keeps none.
    void setMemoryLimit(std::size_t records);

    void record(int adapter, TransferDirection direction, std::span<const std::uint8_t> bytes,
                KitStatus status, const std::string& statusText, std::uint32_t asked = 0,
                std::uint32_t timeoutMs = 0);

    std::vector<FrameRecord> records() const;
    // The bytes of every OUT transfer kept, oldest first.
    std::vector<std::vector<std::uint8_t>> outFrames() const;
    void clear();

    // The log line of `record`, without the line end.
    static std::string line(const FrameRecord& record);

private:
    mutable std::mutex mutex_;
    std::deque<FrameRecord> records_;
    std::size_t limit_ = 100000;
    std::FILE* file_ = nullptr;
    std::string path_; // of file_
};
