#pragma once
// A chain of transfers (Read All, Write All) and the rule that stops it:
//   AtFirstFailure - after the first step whose status is not 0;
//   AtLinkFailure  - only after a step that ended with the window's substitute status (its
//                    frame did not go out whole or no reply came); adapter statuses go on.
// A step that sends nothing (a field that is no number: the conversion error has been shown)
// returns nullopt and ends the whole operation. Each step does its own transfer; the chain
// returns the status of the last step it ran (0 when there was none), or nullopt when a step
// ended the operation, for the windows that show the status once at the end.

#include "link/StatusTexts.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

enum class ChainStop { AtFirstFailure, AtLinkFailure };

struct ChainRule {
    ChainStop stop = ChainStop::AtFirstFailure;
    TAdapterStatus substitute = Status::HardwareNotDetected; // for AtLinkFailure

    bool stopsAfter(TAdapterStatus status) const {
        return stop == ChainStop::AtFirstFailure ? status != Status::Success : status == substitute;
    }
};

using TransferStep = std::function<std::optional<TAdapterStatus>()>;

std::optional<TAdapterStatus> runChain(const ChainRule& rule, std::span<const TransferStep> steps);
inline std::optional<TAdapterStatus> runChain(const ChainRule& rule,
                                              std::initializer_list<TransferStep> steps) {
    return runChain(rule, std::span<const TransferStep>(steps.begin(), steps.size()));
}
