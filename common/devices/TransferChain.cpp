/*
 * Runs each step in order and stops once the rule's stopsAfter accepts a status, or gives nullopt
 * as soon as a step sends nothing.
 */
#include "devices/TransferChain.h"

std::optional<TAdapterStatus> runChain(const ChainRule& rule, std::span<const TransferStep> steps) {
    TAdapterStatus status = Status::Success;
    for (const TransferStep& step : steps) {
        const std::optional<TAdapterStatus> result = step();
        if (!result)
            return std::nullopt;
        status = *result;
        if (rule.stopsAfter(status))
            break;
    }
    return status;
}
