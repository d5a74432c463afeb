#pragma once
// The late replies every test of the link's rule on replies meets, on the link and in the windows
// of both programs: the reply of a read comes 60 ms, 4.5 s, 9 s or 11 s after the read's time-out
// of 4 s; the next command goes out at once, or the user takes 30 s over the box of each failure.
//
// The adapter sends a reply a given time after its OUT and takes no OUT before it has sent it;
// an OUT waits for it at most its 4 s. So when the commands follow at once, those whose OUT finds
// the adapter still sending fail, and so does the one whose OUT the adapter takes as it sends the
// late reply (its read meets that reply first); the next one succeeds:
// - 60 ms: the first command's OUT is taken as the late reply comes: the second succeeds;
// - 4.5 s: the first command's OUT waits 4 s in vain (until 8.05 s), the second's is taken at
//   8.5 s: the third succeeds;
// - 9 s and 11 s: the OUTs of the first two commands wait in vain (until 12.1 s), the third's is
//   taken at 13 s or 15 s: the fourth succeeds.
// With 30 s over each box the late reply is in the endpoint before the first command: it
// succeeds.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct LateReplyCase {
    std::string name;
    std::uint32_t lateMs = 0; // after the read's time-out
    std::uint32_t boxMs = 0;  // the time the user takes over each box
    int firstSuccess = 1;     // the first command after the failed one that succeeds (from 1)
};

// The time-out of a transfer.
inline constexpr std::uint32_t TransferTimeoutMs = 4000;
// Commands sent after the failed one in each case.
inline constexpr int CommandsAfterTheFault = 6;

inline const std::vector<LateReplyCase>& lateReplyCases() {
    static const std::vector<LateReplyCase> cases{
        {"60 ms late, at once", 60, 0, 2},         {"4.5 s late, at once", 4500, 0, 3},
        {"9 s late, at once", 9000, 0, 4},         {"11 s late, at once", 11000, 0, 4},
        {"60 ms late, after a box", 60, 30000, 1}, {"4.5 s late, after a box", 4500, 30000, 1},
        {"9 s late, after a box", 9000, 30000, 1}, {"11 s late, after a box", 11000, 30000, 1},
    };
    return cases;
}

// The outcome of each command after the failed one: "failed" up to the first success, "ok" from
// there on.
inline std::vector<std::string> expectedOutcomes(const LateReplyCase& c) {
    std::vector<std::string> outcomes(CommandsAfterTheFault, "ok");
    std::fill_n(outcomes.begin(), c.firstSuccess - 1, "failed");
    return outcomes;
}

// What `command` (a callable giving the outcome of one command) gives for each command after the
// failed one.
template <class Command> std::vector<std::string> commandOutcomes(Command&& command) {
    std::vector<std::string> outcomes;
    for (int i = 0; i < CommandsAfterTheFault; ++i)
        outcomes.push_back(command());
    return outcomes;
}

// "" when `shown` equals `expected`, else the first address where they differ with both bytes.
inline std::string firstDifference(const std::vector<std::uint8_t>& expected,
                                   const std::vector<std::uint8_t>& shown) {
    const std::size_t n = std::min(expected.size(), shown.size());
    char text[96];
    for (std::size_t i = 0; i < n; ++i)
        if (expected[i] != shown[i]) {
            std::snprintf(text, sizeof text,
                          "first difference at 0x%04zX: expected %02X, shown %02X", i, expected[i],
                          shown[i]);
            return text;
        }
    if (expected.size() != shown.size()) {
        std::snprintf(text, sizeof text, "%zu bytes expected, %zu shown", expected.size(),
                      shown.size());
        return text;
    }
    return {};
}

// A Read All that showed `shown` while the chip held `chip`: "ok" when it said it succeeded and
// showed the chip, "failed" when it said it failed and showed no byte that is not the chip's
// (zeros where it read nothing), else what it showed wrongly.
inline std::string readAllOutcome(const std::vector<std::uint8_t>& chip,
                                  const std::vector<std::uint8_t>& shown, bool succeeded) {
    if (succeeded)
        return shown == chip ? std::string("ok") : "success, " + firstDifference(chip, shown);
    std::vector<std::uint8_t> chipOrNothing = shown;
    for (std::size_t i = 0; i < shown.size() && i < chip.size(); ++i)
        if (shown[i] != 0)
            chipOrNothing[i] = chip[i];
    return shown == chipOrNothing ? std::string("failed")
                                  : "failed, " + firstDifference(chipOrNothing, shown);
}

// With spare OUT buffers in the adapter the frames sent after a late reply wait there, so which
// command succeeds first depends on the adapter; what holds whatever it is built like: each command
// fails or shows the chip, none after the first success fails, and the link recovers by itself
// (the last three of nine succeed). "" when so, else the outcomes of `command`'s nine calls.
template <class Command> std::string notRecovered(Command&& command) {
    std::vector<std::string> outcomes;
    for (int i = 0; i < 9; ++i)
        outcomes.push_back(command());
    const auto firstOk = std::find(outcomes.begin(), outcomes.end(), "ok");
    const bool held =
        std::all_of(outcomes.begin(), firstOk,
                    [](const std::string& o) { return o == "failed"; }) &&
        std::all_of(firstOk, outcomes.end(), [](const std::string& o) { return o == "ok"; }) &&
        outcomes.end() - firstOk >= 3;
    std::string text;
    for (const std::string& o : outcomes)
        text += (text.empty() ? "" : " | ") + o;
    return held ? std::string() : text;
}
