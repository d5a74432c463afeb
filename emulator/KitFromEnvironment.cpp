/*
 * Chooses the USB kit from environment variables. The simulator is fully set up, frame log and
 * bench, before the caller gets it, and it is returned even when that setup failed.
 */
#include "emulator/KitFromEnvironment.h"

#include "emulator/BenchFile.h"
#include "emulator/SimulatedKit.h"
#include "link/Clock.h"
#include "link/LibusbKit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::unique_ptr<UsbKit> simulatedKit(std::string_view defaultBench) {
    auto kit = std::make_unique<SimulatedKit>(programClock());
    // A program keeps no transfer in memory: the log is the file, when one is named.
    kit->frameLog().setMemoryLimit(0);
    if (const char* log = std::getenv("ADAPTER_FRAME_LOG"); log && *log)
        if (!kit->frameLog().setFile(log))
            std::fprintf(stderr, "simulator: cannot open the frame log %s\n", log);
    std::string error;
    const char* path = std::getenv("ADAPTER_BENCH");
    std::optional<Bench> bench =
        path && *path ? loadBench(path, error) : parseBench(defaultBench, error);
    if (!bench || !applyBench(*bench, *kit, error))
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return kit;
}
} // namespace

std::unique_ptr<UsbKit> kitFromEnvironment(std::string_view defaultBench) {
    // Only the exact value "simulator" selects the simulator; any other value, or none, gives the
    // libusb kit.
    if (const char* backend = std::getenv("ADAPTER_BACKEND");
        backend && std::string(backend) == "simulator")
        return simulatedKit(defaultBench);
    return std::make_unique<LibusbKit>();
}
