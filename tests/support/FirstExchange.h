#pragma once
// The first exchange with an adapter that has just appeared, as the programs' frame windows make
// one at its arrival (their status query): the link brings the adapter in step before it, so the
// commands after it go on the usual path, one OUT and one IN each.

#include "link/AdapterLink.h"
#include "link/Frames.h"
#include "link/Transaction.h"

#include <vector>

// Asks the active adapter its firmware revision; true when the answer came.
inline bool firstExchange(AdapterLink& link) {
    std::vector<std::uint8_t> answer;
    return adapterQuery(link, Frame::command(Cmd::FirmwareRevision), RevisionAsked, 1, answer) ==
           AdapterAnswer::Complete;
}
