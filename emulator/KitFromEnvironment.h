#pragma once
// The USB kit the programs use: ADAPTER_BACKEND=simulator gives the simulated adapters (bench
// from ADAPTER_BENCH or else the program's `defaultBench` text, frame log to ADAPTER_FRAME_LOG
// and none kept in memory, clocked by programClock()); otherwise the libusb kit. Problems with the
// bench or the log file are written to stderr; a bench that cannot be read leaves the simulator
// without adapters.

#include "link/UsbKit.h"

#include <memory>
#include <string_view>

std::unique_ptr<UsbKit> kitFromEnvironment(std::string_view defaultBench);
