#pragma once
// The buttons that may end with a success text although their chip is absent or a reply was lost
// or short, each with the reason in the window's own terms. None needs one today: a button whose
// transfers go on after a failure (the second register of a pair, the separate reads of Read All)
// shows that failure again as it ends.

#include <array>

namespace conformance {

struct SuccessException {
    const char* window;  // objectName of the window (its class where it has none)
    const char* control; // objectName of the button
    const char* reason;
};

inline constexpr std::array<SuccessException, 0> successExceptions{};

} // namespace conformance
